/*
 * Draws a frame in two stages: the scene and then the interface go into an offscreen target at the
 * render size, and that picture is scaled into the play area of the window. Init comes first,
 * since Present draws with the programs it builds. Capture repeats only the scaling stage, so it
 * shows whatever the last Present left in the offscreen target.
 */
#include "engine/backend/Presenter.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace engine::backend {

// The renderers take references to the caches and the atlas, which are declared before them and so
// are built first and destroyed last.
Presenter::Presenter() : scene_(textures_, meshes_, atlas_), ui_(textures_, atlas_) {}

bool Presenter::Init(std::string* error) {
    if (!scene_.Init(error) || !ui_.Init(error)) return false;
    if (!frame_.Ensure(std::max(1, Screen::width()), std::max(1, Screen::height()), true)) {
        *error = "the driver refused an offscreen frame buffer";
        return false;
    }
    return true;
}

namespace {

// Scales `frame` into `area` of the bound draw framebuffer, `width` x `height`, black around it.
void Letterbox(RenderTarget& frame, int width, int height, const PlayArea& area) {
    glViewport(0, 0, width, height);
    if (area.width != width || area.height != height) {
        // The bars. The renderers keep track of the scissor state they set: leave it as found.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        // glClear obeys the scissor box, so a leftover one would keep part of the bars from being
        // cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer());
    // At equal size nearest filtering copies pixels exactly; linear is needed only when scaling.
    const bool same = frame.width() == area.width && frame.height() == area.height;
    glBlitFramebuffer(0, 0, frame.width(), frame.height(), area.x, area.y, area.x + area.width,
                      area.y + area.height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

void Presenter::Present(int windowWidth, int windowHeight, const PlayArea& area) {
    const int w = std::max(1, Screen::width());
    const int h = std::max(1, Screen::height());
    if (!frame_.Ensure(w, h, true)) return;
    frame_.Bind();
    glDisable(GL_SCISSOR_TEST);
    // glClear skips the depth buffer while depth writes are off, and old depths would then hide
    // new geometry.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.Render(frame_);
    // The cameras change the viewport and perhaps the framebuffer; the interface needs the whole
    // frame again.
    frame_.Bind();
    ui_.Render(w, h);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Letterbox(frame_, windowWidth, windowHeight, area);
    // Letterbox leaves the offscreen frame bound for reading.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textures_.Sweep();
    // Comes after all drawing, because meshes not used by now are freed.
    meshes_.EndFrame();
}

std::vector<uint8_t> Presenter::Capture(int width, int height, const PlayArea& area) {
    if (width == frame_.width() && height == frame_.height()) return frame_.ReadPixels();
    if (!capture_.Ensure(width, height, false)) return {};
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, capture_.framebuffer());
    Letterbox(frame_, width, height, area);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return capture_.ReadPixels();
}

}  // namespace engine::backend

#include "engine/backend/Presenter.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace engine::backend {

Presenter::Presenter() : scene_(textures_, meshes_, atlas_), ui_(textures_, atlas_) {}

bool Presenter::Init(std::string* error) {
    if (!scene_.Init(error) || !ui_.Init(error)) return false;
    if (!frame_.Ensure(std::max(1, Screen::width()), std::max(1, Screen::height()), true)) {
        *error = "the driver refused an offscreen frame buffer";
        return false;
    }
    return true;
}

void Presenter::Present(int windowWidth, int windowHeight) {
    const int w = std::max(1, Screen::width());
    const int h = std::max(1, Screen::height());
    if (!frame_.Ensure(w, h, true)) return;
    frame_.Bind();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.Render(frame_);
    frame_.Bind();
    ui_.Render(w, h);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glBlitFramebuffer(0, 0, w, h, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      (w == windowWidth && h == windowHeight) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textures_.Sweep();
    meshes_.EndFrame();
}

std::vector<uint8_t> Presenter::Capture(int width, int height) {
    if (width == frame_.width() && height == frame_.height()) return frame_.ReadPixels();
    if (!capture_.Ensure(width, height, false)) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, capture_.framebuffer());
    glBlitFramebuffer(0, 0, frame_.width(), frame_.height(), 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return capture_.ReadPixels();
}

}  // namespace engine::backend

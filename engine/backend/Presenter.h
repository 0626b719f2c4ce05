#pragma once
// One frame's picture: the cameras and the interface drawn at the render size (the engine's
// Screen size), then scaled onto the window. Keeping the render size apart from the window lets
// a lower resolution be chosen while the window keeps its size.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/MeshCache.h"
#include "engine/backend/PlayArea.h"
#include "engine/backend/RenderTarget.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/UiRenderer.h"

namespace engine::backend {

class Presenter {
  public:
    Presenter();
    // Needs a current GL context; false with the reason when shaders or buffers fail.
    bool Init(std::string* error);

    // Draws the frame and scales it onto the default framebuffer of `windowWidth` x
    // `windowHeight` pixels, into `area` (the rest black).
    void Present(int windowWidth, int windowHeight, const PlayArea& area);
    // The last frame as shown in a window of `width` x `height`: RGBA8 rows from the top.
    std::vector<uint8_t> Capture(int width, int height, const PlayArea& area);

    int renderWidth() const { return frame_.width(); }
    int renderHeight() const { return frame_.height(); }
    const UiRenderer& ui() const { return ui_; }

  private:
    TextureCache textures_;
    MeshCache meshes_;
    GlyphAtlas atlas_;
    SceneRenderer scene_;
    UiRenderer ui_;
    RenderTarget frame_;
    RenderTarget capture_;
};

}  // namespace engine::backend

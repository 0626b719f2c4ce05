#pragma once
// An offscreen picture to draw into: a colour texture with an optional depth buffer. The frame
// is drawn into one at the render size and then scaled to the window; cameras with a target
// texture draw into one of its size.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine::backend {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers when the size changes; false if the driver refuses.
    bool Ensure(int width, int height, bool depth);
    void Bind() const;
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA8 pixels, rows from the top.
    std::vector<uint8_t> ReadPixels() const;

  private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool hasDepth_ = false;
};

// Reads the bound read framebuffer's rectangle as RGBA8, rows from the top.
std::vector<uint8_t> ReadFramebuffer(int width, int height);

}  // namespace engine::backend

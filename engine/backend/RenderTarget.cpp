/*
 * Manages the GL objects of an offscreen picture and reads pixels back from it. Ensure must
 * succeed before Bind or ReadPixels is of use; it keeps the buffers while size and depth choice
 * stay the same and otherwise replaces them all. Reading flips the rows, because GL stores the
 * bottom row first.
 */
#include "engine/backend/RenderTarget.h"

#include <cstring>

namespace engine::backend {

RenderTarget::~RenderTarget() { Release(); }

// Deletes GL objects, so the context must still be current, in the destructor too. Zeroing the
// names makes a second call harmless and forces the next Ensure to build again.
void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Ensure(int width, int height, bool depth) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // The size was raised to at least 1 above, so repeated requests for 0 match the stored 1 and
    // do not rebuild. This path leaves the GL bindings alone, while a rebuild ends with
    // framebuffer 0 bound.
    if (fbo_ && width == width_ && height == height_ && depth == hasDepth_) return true;
    Release();
    width_ = width;
    height_ = height;
    hasDepth_ = depth;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level; the default minifying filter expects mipmaps and would leave
    // it incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A half-built target is dropped, so the next call tries again instead of taking the size as a
    // match.
    if (!ok) Release();
    return ok;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    auto px = ReadFramebuffer(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return px;
}

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows are packed without padding, as the row size computed above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[row * static_cast<size_t>(y)],
                    &bottomUp[row * static_cast<size_t>(height - 1 - y)], row);
    return topDown;
}

}  // namespace engine::backend

#pragma once
// GPU copies of the engine's textures, and the render targets behind its render textures.
//
// Texture2D rows run from the top, while texture coordinates (and sprite rectangles) are
// measured from the bottom-left corner; pictures are flipped on upload so that v = 0 is the
// picture's bottom row, as OpenGL samples it. A render texture is drawn bottom-up already, so it
// is sampled as it stands. A texture is uploaded again when its size, pixel storage or revision
// changes, and dropped once its last owner lets go.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/backend/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine::backend {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture to sample for `texture`; a 1x1 white one for null or empty textures.
    GLuint Get(const std::shared_ptr<Texture2D>& texture);
    GLuint white();
    // The target a camera draws into for this render texture (null if the driver refuses).
    RenderTarget* Target(const std::shared_ptr<RenderTexture>& texture);
    // Frees the copies of textures nobody holds any more.
    void Sweep();

  private:
    struct Upload {
        std::weak_ptr<Texture2D> owner;
        GLuint id = 0;
        int width = 0, height = 0;
        const uint8_t* data = nullptr;
        size_t size = 0;
        uint64_t revision = 0;
    };
    struct Target_ {
        std::weak_ptr<RenderTexture> owner;
        std::unique_ptr<RenderTarget> target;
    };
    static void Fill(Upload& u, const Texture2D& t);

    std::unordered_map<const Texture2D*, Upload> uploads_;
    std::unordered_map<const Texture2D*, Target_> targets_;
    GLuint white_ = 0;
};

}  // namespace engine::backend

/*
 * Maps engine textures to OpenGL ones by object address, with a weak pointer in each entry to tell
 * whether that object still lives. Get hands out the id to sample: a live render target first, the
 * white texel for unusable input, otherwise an upload that Fill refreshes when the recorded size,
 * storage or revision differs. Target creates and sizes the surface for a render texture, after
 * which Get finds it. GL calls are made throughout, so the context must be current.
 */
#include "engine/backend/TextureCache.h"

#include <cstring>
#include <vector>

namespace engine::backend {
namespace {

// Leaves the new texture bound, so the caller's glTexImage2D fills this one. Linear minification
// uses no mipmaps, so a single level is enough.
GLuint NewTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, u] : uploads_)
        glDeleteTextures(1, &u.id);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
    if (!white_) {
        white_ = NewTexture();
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    return white_;
}

void TextureCache::Fill(Upload& u, const Texture2D& t) {
    const size_t row = static_cast<size_t>(t.width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(t.height));
    // Row y takes source row height - 1 - y: with 3 rows, row 0 comes from row 2.
    for (int y = 0; y < t.height; ++y)
        std::memcpy(&flipped[row * static_cast<size_t>(y)],
                    &t.rgba[row * static_cast<size_t>(t.height - 1 - y)], row);
    glBindTexture(GL_TEXTURE_2D, u.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    u.width = t.width;
    u.height = t.height;
    u.data = t.rgba.data();
    u.size = t.rgba.size();
    u.revision = t.revision;
}

GLuint TextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return white();
    if (auto t = targets_.find(texture.get()); t != targets_.end() && !t->second.owner.expired())
        return t->second.target->texture();
    const Texture2D& t = *texture;
    const size_t need = static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    // Storage shorter than the size promises would make Fill read past its end: a 4x2 picture
    // needs 32 bytes.
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < need) return white();
    Upload& u = uploads_[texture.get()];
    // An address can be reused after its texture dies, so a matching key is not enough; the owner
    // must be this very object, or the entry starts afresh.
    if (u.owner.expired() || u.owner.lock() != texture) {
        if (u.id) glDeleteTextures(1, &u.id);
        u = Upload{};
        u.owner = texture;
    }
    if (!u.id) {
        u.id = NewTexture();
        Fill(u, t);
    } else if (u.width != t.width || u.height != t.height || u.data != t.rgba.data() ||
               u.size != t.rgba.size() || u.revision != t.revision) {
        Fill(u, t);
    }
    return u.id;
}

RenderTarget* TextureCache::Target(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    Target_& t = targets_[texture.get()];
    if (t.owner.expired() || t.owner.lock() != texture) {
        t.owner = texture;
        t.target = std::make_unique<RenderTarget>();
    }
    if (!t.target->Ensure(texture->width, texture->height, texture->depth > 0)) return nullptr;
    return t.target.get();
}

void TextureCache::Sweep() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();)
        it = it->second.owner.expired() ? targets_.erase(it) : std::next(it);
}

}  // namespace engine::backend

#pragma once
// Glyph pictures rasterised from the engine's font faces at the pixel size they appear on
// screen, packed in rows into one coverage texture of fixed size, so Chinese texts (thousands of
// possible glyphs, each at every size it is shown at) never grow it. When the texture is full it
// starts over empty: it first calls the before-clear hook, so a renderer draws the glyphs it has
// queued while their pictures are still in place, and bumps `generation()`.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontFace.h"

namespace engine::backend {

struct AtlasGlyph {
    int width = 0, height = 0;  // pixels; 0 for blank glyphs (spaces)
    int xoff = 0, yoff = 0;     // top-left relative to the pen, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float pixelSize = 0;  // the size it was rasterised at
};

class GlyphAtlas {
  public:
    static constexpr int kSize = 2048;  // 4 MB of coverage

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph at (about) `pixelSize`; sizes are kept in quarter pixels. `embolden` draws it
    // heavier (FontFace::Emboldened).
    const AtlasGlyph& Get(const FontFace& face, int glyph, float pixelSize, bool embolden = false);
    GLuint texture();
    // Bumped each time the atlas starts over.
    int generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }
    void SetBeforeClear(std::function<void()> hook) { beforeClear_ = std::move(hook); }

  private:
    struct Key {
        const FontFace* face;
        int glyph;
        int quarterPixels;
        bool embolden;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.face) ^ (static_cast<size_t>(k.glyph) * 2654435761u) ^
                   (static_cast<size_t>(k.quarterPixels) << 20) ^ (k.embolden ? 0x9e3779b9u : 0u);
        }
    };
    void Clear();

    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    GLuint texture_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int generation_ = 0;
    std::function<void()> beforeClear_;
};

}  // namespace engine::backend

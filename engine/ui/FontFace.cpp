#include "engine/ui/FontFace.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

struct FontFace::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Font file not found: " + path);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Debug::LogError("Not a font file: " + path);
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    stbtt_GetFontVMetrics(&impl->info, &face->ascent_, &face->descent_, &face->lineGap_);
    face->impl_ = std::move(impl);
    face->path_ = path;
    return face;
}

int FontFace::GlyphIndex(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c));
    glyphs_.emplace(c, g);
    return g;
}

int FontFace::AdvanceUnits(int glyph) const {
    auto it = advances_.find(glyph);
    if (it != advances_.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    advances_.emplace(glyph, advance);
    return advance;
}

int FontFace::KernUnits(int g1, int g2) const {
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(g1)) << 32) | static_cast<uint32_t>(g2);
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, g1, g2);
    kerning_.emplace(key, k);
    return k;
}

float FontFace::ScaleForPixelHeight(float pixelHeight) const {
    return stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
}

GlyphBitmap FontFace::Rasterize(int glyph, float pixelHeight) const {
    GlyphBitmap b;
    const float scale = ScaleForPixelHeight(pixelHeight);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.xoff = x0;
    b.yoff = y0;
    if (b.width <= 0 || b.height <= 0) return GlyphBitmap{};
    b.alpha.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    stbtt_MakeGlyphBitmap(&impl_->info, b.alpha.data(), b.width, b.height, b.width, scale, scale,
                          glyph);
    return b;
}

}  // namespace engine

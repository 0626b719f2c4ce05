/*
 * Rasterises glyphs on first request, copies them into one texture and hands out their texture
 * coordinates. A pen moves right along a row and drops below the row's tallest glyph when the row
 * is full; when no row is left, everything is forgotten and packing restarts at the top. Returned
 * references and coordinates therefore hold only until the next restart.
 */
#include "engine/backend/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine::backend {

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

GLuint GlyphAtlas::texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        std::vector<uint8_t> zero(static_cast<size_t>(kSize) * kSize, 0);
        // Rows are one byte per pixel with no padding, while GL assumes rows aligned to four bytes
        // by default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     zero.data());
    }
    return texture_;
}

void GlyphAtlas::Clear() {
    // The hook has to run first, while the glyph table and the pictures still match what was
    // handed out.
    if (beforeClear_) beforeClear_();
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    ++generation_;
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, int glyph, float pixelSize, bool embolden) {
    // Rounds to quarter pixels so that close sizes share a picture: 13.3 gives 53 quarters,
    // rasterised at 13.25. The floor of 1 keeps the size above zero.
    const int quarters = std::max(1, static_cast<int>(std::lround(pixelSize * 4.0f)));
    const Key key{&face, glyph, quarters, embolden};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const float size = static_cast<float>(quarters) / 4.0f;
    GlyphBitmap bmp = face.Rasterize(glyph, size);
    if (embolden) bmp = FontFace::Emboldened(bmp, FontFace::EmboldenPixels(size));
    // A glyph larger than the whole atlas is drawn at the largest size that fits.
    if (bmp.width > kSize - 2 || bmp.height > kSize - 2) bmp = GlyphBitmap{};
    if (bmp.width > 0 && penX_ + bmp.width + 1 > kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // With the pen at row 2040, a glyph 10 high needs 2051 and starts the atlas over. It then fits
    // at (1, 1), since its sides are at most 2046.
    if (bmp.height > 0 && penY_ + bmp.height + 1 > kSize) Clear();
    AtlasGlyph g;
    g.pixelSize = size;
    g.xoff = bmp.xoff;
    g.yoff = bmp.yoff;
    if (bmp.width > 0 && bmp.height > 0) {
        texture();
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 of the picture goes to v0, its top; the drawer maps it the right way up.
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, bmp.width, bmp.height, GL_RED,
                        GL_UNSIGNED_BYTE, bmp.alpha.data());
        g.width = bmp.width;
        g.height = bmp.height;
        const float k = 1.0f / kSize;
        g.u0 = static_cast<float>(penX_) * k;
        g.v0 = static_cast<float>(penY_) * k;
        g.u1 = static_cast<float>(penX_ + bmp.width) * k;
        g.v1 = static_cast<float>(penY_ + bmp.height) * k;
        penX_ += bmp.width + 1;
        rowHeight_ = std::max(rowHeight_, bmp.height);
    }
    // Blank glyphs are stored as well, so a space is not rasterised again at each request.
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::backend

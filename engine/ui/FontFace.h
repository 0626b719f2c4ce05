#pragma once
// One font file: glyph lookup, advances, kerning, vertical metrics and glyph pictures, from the
// TrueType data itself. Values in font units unless a pixel height is given; a pixel height is
// the distance from the ascender to the descender.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// An 8-bit coverage picture of one glyph; (xoff, yoff) place its top-left pixel relative to the
// pen on the baseline, y growing downwards.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    std::vector<uint8_t> alpha;
};

class FontFace {
  public:
    // Null (with a logged error) when the file is missing or is no font.
    static std::shared_ptr<FontFace> LoadFile(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }

    int GlyphIndex(char32_t c) const;  // 0 (the missing-glyph box) when the font lacks it
    int AdvanceUnits(int glyph) const;
    int KernUnits(int glyph1, int glyph2) const;  // kerning pairs and GPOS pair adjustments
    int ascentUnits() const { return ascent_; }
    int descentUnits() const { return descent_; }  // negative: below the baseline
    int lineGapUnits() const { return lineGap_; }
    float ScaleForPixelHeight(float pixelHeight) const;

    GlyphBitmap Rasterize(int glyph, float pixelHeight) const;
    // The picture made heavier by `pixels` to the right: the bold of a face that has no bold
    // file (the Chinese fallback face). The advance stays; the ink grows into the side bearing.
    static GlyphBitmap Emboldened(const GlyphBitmap& b, int pixels);
    // How many pixels a bold stroke adds at a pixel height: about a thirtieth of it.
    static int EmboldenPixels(float pixelHeight);

  private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<char32_t, int> glyphs_;
    mutable std::unordered_map<int, int> advances_;
    mutable std::unordered_map<uint64_t, int> kerning_;
};

}  // namespace engine

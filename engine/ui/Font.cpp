/*
 * Turns font units into pixel measurements for a family of up to four faces. Every measurement
 * first picks a face, by style alone for the vertical metrics or by character and style for
 * widths, then multiplies that face's units by that face's own scale. The default family sits in
 * process-wide state, is loaded by the first call that needs it, and can be overridden until the
 * next engine reset.
 */
#include "engine/ui/Font.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

struct Defaults {
    std::shared_ptr<Font> system;  // loaded once per process: read-only data
    bool systemTried = false;
    std::shared_ptr<Font> replaced;
};
// The reset hook is registered once, on first use, and drops only the replacement; the system
// family stays loaded.
Defaults& D() {
    static Defaults d;
    static bool once = [] {
        OnReset([] { D().replaced.reset(); });
        return true;
    }();
    (void)once;
    return d;
}
}  // namespace

Font::Font(std::string name, std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold,
           std::shared_ptr<FontFace> italic, std::shared_ptr<FontFace> boldItalic)
    : name_(std::move(name)),
      faces_{std::move(regular), std::move(bold), std::move(italic), std::move(boldItalic)} {}

std::shared_ptr<Font> Font::Default() {
    Defaults& d = D();
    if (d.replaced) return d.replaced;
    if (!d.systemTried) {
        // Set before loading, so a failed load is remembered: later calls return null without
        // touching the disk or logging again.
        d.systemTried = true;
        const std::string dir = kSystemFontDir;
        d.system = LoadFamily("DejaVu Sans", dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf",
                              dir + "DejaVuSans-Oblique.ttf", dir + "DejaVuSans-BoldOblique.ttf");
    }
    return d.system;
}

// Null brings the system family back, since Default() tests the pointer.
void Font::SetDefault(std::shared_ptr<Font> font) { D().replaced = std::move(font); }

std::shared_ptr<Font> Font::LoadFamily(std::string name, const std::string& regular,
                                       const std::string& bold, const std::string& italic,
                                       const std::string& boldItalic) {
    auto r = FontFace::LoadFile(regular);
    if (!r) return nullptr;
    // An empty path leaves the slot null quietly, while a path that fails to load also logs an
    // error.
    auto load = [](const std::string& p) {
        return p.empty() ? std::shared_ptr<FontFace>() : FontFace::LoadFile(p);
    };
    return std::make_shared<Font>(std::move(name), std::move(r), load(bold), load(italic),
                                  load(boldItalic));
}

const FontFace* Font::face(FontStyle style) const {
    const auto i = static_cast<size_t>(style);
    if (i < 4 && faces_[i]) return faces_[i].get();
    // Bold italic falls back to bold before regular.
    if (style == FontStyle::BoldAndItalic && faces_[1]) return faces_[1].get();
    return faces_[0].get();
}

const FontFace* Font::FaceFor(char32_t c, FontStyle style) const {
    const FontFace* own = face(style);
    // Control characters stay with the style's face, so a line break never causes the fallback
    // file to be opened.
    if (!own || c < 0x20 || own->GlyphIndex(c) != 0) return own;
    const FontFace* other = FontFallback::FaceFor(c);
    return other ? other : own;
}

bool Font::HasGlyph(char32_t c, FontStyle style) const {
    if (c == U'\n' || c == U'\t' || c == U'\r') return true;
    const FontFace* f = FaceFor(c, style);
    return f && f->GlyphIndex(c) != 0;
}

// With 1600 units up, -400 down and size 20, the scale is 20 / 2000 = 0.01, giving an ascent of 16
// and a descent of 4.
float Font::Ascent(float size, FontStyle style) const {
    const FontFace* f = face(style);
    return f ? f->ascentUnits() * f->ScaleForPixelHeight(size) : 0.0f;
}

float Font::Descent(float size, FontStyle style) const {
    const FontFace* f = face(style);
    return f ? -f->descentUnits() * f->ScaleForPixelHeight(size) : 0.0f;
}

float Font::LineHeight(float size, FontStyle style) const {
    const FontFace* f = face(style);
    if (!f) return 0.0f;
    // descentUnits() is negative, so subtracting it adds the depth: (1600 + 400 + a gap of 100) *
    // 0.01 = 21.
    return (f->ascentUnits() - f->descentUnits() + f->lineGapUnits()) *
           f->ScaleForPixelHeight(size);
}

float Font::Advance(char32_t c, float size, FontStyle style) const {
    const FontFace* f = FaceFor(c, style);
    return f ? f->AdvanceUnits(f->GlyphIndex(c)) * f->ScaleForPixelHeight(size) : 0.0f;
}

float Font::Kerning(char32_t a, char32_t b, float size, FontStyle style) const {
    const FontFace* f = FaceFor(a, style);
    if (!f || f != FaceFor(b, style)) return 0.0f;  // no kerning across faces
    return f->KernUnits(f->GlyphIndex(a), f->GlyphIndex(b)) * f->ScaleForPixelHeight(size);
}

int Font::GetCharacterAdvance(char32_t c, int size, FontStyle style) const {
    // Rounding per glyph makes sums drift from MeasureLine: three unkerned advances of 7.4 add up
    // to 21 here and 22.2 there.
    return static_cast<int>(std::lround(Advance(c, static_cast<float>(size), style)));
}

float Font::MeasureLine(std::u32string_view text, float size, FontStyle style) const {
    float width = 0;
    const FontFace* prevFace = nullptr;
    int prev = -1;
    for (char32_t c : text) {
        const FontFace* f = FaceFor(c, style);
        if (!f) return 0.0f;
        const int g = f->GlyphIndex(c);
        int units = f->AdvanceUnits(g);
        // prevFace starts null, so the first glyph skips kerning and the -1 in prev is never
        // looked up.
        if (f == prevFace) units += f->KernUnits(prev, g);
        width += units * f->ScaleForPixelHeight(size);
        prevFace = f;
        prev = g;
    }
    return width;
}

float Font::MeasureLine(std::string_view utf8Text, float size, FontStyle style) const {
    return MeasureLine(utf8::Decode(utf8Text), size, style);
}

}  // namespace engine

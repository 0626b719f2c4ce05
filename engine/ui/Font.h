#pragma once
// A font family (regular, bold, italic, bold italic faces) with the metrics the interface lays
// text out with; the window draws with the same faces, so headless measurements are what the
// player sees.
//
// A font size is the pixel height from the ascender to the descender. Widths include kerning
// between neighbouring glyphs of the same face and size. Characters the family lacks are measured
// and drawn from the fallback face, one by one.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/FontFace.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Font {
  public:
    Font(std::string name, std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold = {},
         std::shared_ptr<FontFace> italic = {}, std::shared_ptr<FontFace> boldItalic = {});

    // DejaVu Sans from the system's fonts folder (fonts-dejavu-core), unless replaced.
    static std::shared_ptr<Font> Default();
    static void SetDefault(std::shared_ptr<Font> font);
    // Missing style files fall back to the regular face; null when the regular face is missing.
    static std::shared_ptr<Font> LoadFamily(std::string name, const std::string& regular,
                                            const std::string& bold = "",
                                            const std::string& italic = "",
                                            const std::string& boldItalic = "");

    const std::string& name() const { return name_; }
    // The face of a style, or the regular face when the family has no such face.
    const FontFace* face(FontStyle style) const;
    // The face that draws `c`: the style's face, or the fallback face (FontFallback.h) when only
    // that one has the character; the style's face (and its missing-glyph box) when neither has.
    const FontFace* FaceFor(char32_t c, FontStyle style = FontStyle::Normal) const;
    // Whether some face has a real glyph for `c` (line breaks and tabs need none).
    bool HasGlyph(char32_t c, FontStyle style = FontStyle::Normal) const;

    float Ascent(float size, FontStyle style = FontStyle::Normal) const;
    float Descent(float size, FontStyle style = FontStyle::Normal) const;  // positive
    // Baseline to baseline for single line spacing.
    float LineHeight(float size, FontStyle style = FontStyle::Normal) const;
    float Advance(char32_t c, float size, FontStyle style = FontStyle::Normal) const;
    float Kerning(char32_t left, char32_t right, float size,
                  FontStyle style = FontStyle::Normal) const;
    // The advance of one glyph in whole pixels (rounded), as glyph tables report it.
    int GetCharacterAdvance(char32_t c, int size, FontStyle style = FontStyle::Normal) const;
    // The width of one line of plain text, kerning included.
    float MeasureLine(std::u32string_view text, float size,
                      FontStyle style = FontStyle::Normal) const;
    float MeasureLine(std::string_view utf8Text, float size,
                      FontStyle style = FontStyle::Normal) const;

  private:
    std::string name_;
    std::shared_ptr<FontFace> faces_[4];
};

}  // namespace engine

#pragma once
// Lays text out in a rectangle: rich-text styling, line breaks, wrapping at spaces (or between
// characters when a word is longer than the line), alignment and truncation. The result is the
// glyphs placed on their baselines in the element's local units, so the window draws exactly
// what was measured.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextSettings {
    std::shared_ptr<Font> font;
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // break lines at the rectangle's width
    bool truncate = true;  // drop lines that do not fit in its height
    Color color = Color::White();
};

struct PlacedGlyph {
    char32_t codepoint;
    int glyph;
    const FontFace* face;
    float size;
    Vec2 origin;  // the pen on the baseline, local units
    float advance;
    Color color;
    bool embolden = false;  // bold asked of a face with no bold of its own (the fallback face)
};

struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float width = 0;
    float height = 0;    // ascent + descent (+ line gap) of its largest glyphs
    float baseline = 0;  // local y
    float x = 0;         // local x of its first glyph
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines, spacing included
    bool truncated = false;
};

class TextGenerator {
  public:
    // Lays the text out in `rect` (local units).
    static TextLayout Generate(std::string_view utf8Text, const TextSettings& s, const Rect& rect);
    // The size the text needs: unwrapped width; height when wrapped at `wrapWidth` (<= 0: no
    // wrapping).
    static float PreferredWidth(std::string_view utf8Text, const TextSettings& s);
    static float PreferredHeight(std::string_view utf8Text, const TextSettings& s, float wrapWidth);
};

}  // namespace engine

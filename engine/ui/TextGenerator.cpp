/*
 * Turns a string into placed glyphs in stages: Measure styles the characters and looks up face,
 * advance and kerning, BreakLines cuts them into spans, MetricsOf sizes each span, and Generate
 * drops lines that do not fit, aligns the block and moves a pen along each line. The preferred
 * sizes run the same measuring and breaking without placing anything. Spans are index ranges into
 * the measured characters, so they are useless without that vector. The y axis points up, so the
 * pen goes down by subtracting.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

struct Measured {
    StyledChar sc;
    const FontFace* face;
    int glyph;
    float advance;
    float kernBefore;  // with the previous character, when on the same line
    bool embolden = false;
};

struct Span {
    size_t begin, end;  // [begin, end) of the measured characters, no line break inside
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

std::vector<Measured> Measure(std::string_view text, const TextSettings& s) {
    std::vector<Measured> out;
    if (!s.font) return out;
    const auto chars = RichText::Parse(text, s.richText, s.fontStyle, s.fontSize, s.color);
    out.reserve(chars.size());
    const Measured* prev = nullptr;
    for (const StyledChar& sc : chars) {
        Measured m{sc, s.font->FaceFor(sc.c, sc.style), 0, 0, 0};
        const bool bold = sc.style == FontStyle::Bold || sc.style == FontStyle::BoldAndItalic;
        // Bold is imitated only when the face found is not the font's own face for this style.
        m.embolden = bold && m.face && m.face != s.font->face(sc.style);
        // A line break, or a character without a face, keeps glyph, advance and kerning at 0 and
        // so takes no width.
        if (m.face && sc.c != U'\n') {
            m.glyph = m.face->GlyphIndex(sc.c);
            const float scale = m.face->ScaleForPixelHeight(sc.size);
            m.advance = m.face->AdvanceUnits(m.glyph) * scale;
            // Kerning pairs glyph indices of one face at one scale, so a change of face or size,
            // or a line break, ends it.
            if (prev && prev->face == m.face && prev->sc.size == sc.size && prev->sc.c != U'\n')
                m.kernBefore = m.face->KernUnits(prev->glyph, m.glyph) * scale;
        }
        out.push_back(m);
        prev = &out.back();
    }
    return out;
}

// The first character's kerning is left out because its neighbour is not in the span.
float SpanWidth(const std::vector<Measured>& m, size_t begin, size_t end) {
    float w = 0;
    for (size_t i = begin; i < end; ++i)
        w += (i > begin ? m[i].kernBefore : 0.0f) + m[i].advance;
    return w;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Punctuation that may not begin a line (closing marks) or end one (opening marks).
bool NoLineStart(char32_t c) {
    return std::u32string_view(U"。，、．！？；：）」』》〉】〕…‥·ー々,.!?;:)]}%").find(c) !=
           std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    return std::u32string_view(U"（「『《〈【〔([{").find(c) != std::u32string_view::npos;
}

// Chinese breaks between any two characters where one is CJK, as long as no closing mark
// begins the new line and no opening mark ends the old one; Latin text breaks at spaces only.
bool MayBreakBefore(const std::vector<Measured>& m, size_t i) {
    // Reads the character before i, so i must be at least 1.
    const char32_t c = m[i].sc.c, p = m[i - 1].sc.c;
    // Breaks at spaces are tracked apart in BreakLines, because there the space itself is dropped.
    if (IsSpace(c) || IsSpace(p) || NoLineStart(c) || NoLineEnd(p)) return false;
    return IsCjk(c) || IsCjk(p);
}

// Greedy: fills a line until a character overflows, then cuts at the latest place allowed. With a
// width of 0 or less only line breaks cut. The result has at least one span, and text ending in a
// line break gets an empty last one.
std::vector<Span> BreakLines(const std::vector<Measured>& m, float width) {
    std::vector<Span> lines;
    const bool wrap = width > 0;
    size_t start = 0;
    size_t lastSpace = SIZE_MAX;  // the space to break at (it takes no room on either line)
    size_t lastBreak = SIZE_MAX;  // a place between two characters where a line may begin
    float x = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const char32_t c = m[i].sc.c;
        if (c == U'\n') {
            lines.push_back({start, i});
            start = i + 1;
            x = 0;
            lastSpace = lastBreak = SIZE_MAX;
            continue;
        }
        const bool breakHere = i > start && MayBreakBefore(m, i);
        float w = (i > start ? m[i].kernBefore : 0.0f) + m[i].advance;
        // A space never starts a new line by overflowing; it hangs past the edge. Requiring i >
        // start gives each line at least one character, however narrow the width.
        if (wrap && i > start && !IsSpace(c) && x + w > width + 1e-3f) {
            const size_t at = breakHere ? i : lastBreak;
            // The later of the two places wins, which keeps the old line as full as possible.
            if (at != SIZE_MAX && (lastSpace == SIZE_MAX || at > lastSpace)) {
                lines.push_back({start, at});
                start = at;
            } else if (lastSpace != SIZE_MAX) {
                lines.push_back({start, lastSpace});
                // Only the last space of a run is dropped; earlier ones stay at the end of the old
                // line and count in its width.
                start = lastSpace + 1;
            } else {
                // No place to break: between characters, keeping a closing mark off the start.
                size_t cut = i;
                // With room for four letters, "abcd!" has i at 4 and cut goes to 3, giving "abc"
                // and "d!". The cut moves back only if the old line keeps a character.
                if (NoLineStart(c) && cut - 1 > start) --cut;
                lines.push_back({start, cut});
                start = cut;
            }
            // The places left between the new start and here still count for the next line.
            lastSpace = lastBreak = SIZE_MAX;
            for (size_t j = start; j < i; ++j) {
                if (IsSpace(m[j].sc.c)) lastSpace = j;
                if (j > start && MayBreakBefore(m, j)) lastBreak = j;
            }
            if (i > start && MayBreakBefore(m, i)) lastBreak = i;
            // Both widths are worked out again, since the first character of the new line loses
            // its kerning.
            x = SpanWidth(m, start, i);
            w = (i > start ? m[i].kernBefore : 0.0f) + m[i].advance;
        } else if (breakHere) {
            lastBreak = i;
        }
        if (IsSpace(c)) lastSpace = i;
        x += w;
    }
    lines.push_back({start, m.size()});
    return lines;
}

struct LineMetrics {
    float ascent, descent, height;
};

LineMetrics MetricsOf(const std::vector<Measured>& m, const Span& sp, const TextSettings& s) {
    LineMetrics lm{0, 0, 0};
    bool any = false;
    for (size_t i = sp.begin; i < sp.end; ++i) {
        if (!m[i].face) continue;
        const float scale = m[i].face->ScaleForPixelHeight(m[i].sc.size);
        // Ascent, descent and height are each the largest in the line and may come from different
        // characters. The descent is negated to become a depth below the baseline.
        lm.ascent = std::max(lm.ascent, m[i].face->ascentUnits() * scale);
        lm.descent = std::max(lm.descent, -m[i].face->descentUnits() * scale);
        lm.height = std::max(lm.height, (m[i].face->ascentUnits() - m[i].face->descentUnits() +
                                         m[i].face->lineGapUnits()) *
                                            scale);
        any = true;
    }
    if (!any && s.font) {  // an empty line is as tall as the text's own size
        lm.ascent = s.font->Ascent(s.fontSize, s.fontStyle);
        lm.descent = s.font->Descent(s.fontSize, s.fontStyle);
        lm.height = s.font->LineHeight(s.fontSize, s.fontStyle);
    }
    return lm;
}

// Spacing stretches every line but the last: three lines of 20 at spacing 1.5 make 30 + 30 + 20 =
// 80.
float TotalHeight(const std::vector<LineMetrics>& lm, size_t count, float spacing) {
    float h = 0;
    for (size_t i = 0; i < count; ++i)
        h += (i + 1 < count) ? lm[i].height * spacing : lm[i].height;
    return h;
}

}  // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextSettings& s, const Rect& rect) {
    TextLayout out;
    if (text.empty() || !s.font) return out;
    const auto m = Measure(text, s);
    // BreakLines takes 0 as no wrapping, so an empty rectangle passes a tiny width and still
    // wraps.
    const auto spans = BreakLines(m, s.wrap ? std::max(rect.width, 1e-3f) : 0.0f);
    std::vector<LineMetrics> lm;
    lm.reserve(spans.size());
    for (const Span& sp : spans)
        lm.push_back(MetricsOf(m, sp, s));

    size_t count = spans.size();
    if (s.truncate) {
        size_t fit = 0;
        float used = 0;
        for (; fit < spans.size(); ++fit) {
            // A line must fit with its plain height, while the lines above it count with spacing,
            // as in TotalHeight. At height 20, spacing 1.5 and a rectangle of 50, the second line
            // ends at 30 + 20 = 50 and stays; the third is dropped. If even the first is too tall,
            // nothing is placed.
            if (used + lm[fit].height > rect.height + 1e-3f) break;
            used += lm[fit].height * s.lineSpacing;
        }
        out.truncated = fit < spans.size();
        count = fit;
    }
    out.height = TotalHeight(lm, count, s.lineSpacing);
    const float hf = HorizontalFraction(s.alignment);
    const float vf = VerticalFraction(s.alignment);
    // The top edge of the block. In a rectangle from 0 to 100 with 40 of text, upper gives 100,
    // middle 70 and lower 40. Text taller than the rectangle makes the slack negative, so middle
    // text sticks out equally at both ends.
    const float top = rect.y + rect.height - (rect.height - out.height) * vf;
    float penY = top;
    for (size_t li = 0; li < count; ++li) {
        const Span& sp = spans[li];
        TextLine line;
        line.width = SpanWidth(m, sp.begin, sp.end);
        line.height = lm[li].height;
        line.baseline = penY - lm[li].ascent;
        line.x = rect.x + (rect.width - line.width) * hf;
        line.firstGlyph = out.glyphs.size();
        float x = line.x;
        for (size_t i = sp.begin; i < sp.end; ++i) {
            if (i > sp.begin) x += m[i].kernBefore;
            out.glyphs.push_back({m[i].sc.c, m[i].glyph, m[i].face, m[i].sc.size,
                                  Vec2(x, line.baseline), m[i].advance, m[i].sc.color,
                                  m[i].embolden});
            x += m[i].advance;
        }
        line.glyphCount = out.glyphs.size() - line.firstGlyph;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
        penY -= lm[li].height * s.lineSpacing;
    }
    return out;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextSettings& s) {
    if (text.empty() || !s.font) return 0;
    const auto m = Measure(text, s);
    float w = 0;
    // Width 0 turns wrapping off, so only the text's own line breaks split it.
    for (const Span& sp : BreakLines(m, 0))
        w = std::max(w, SpanWidth(m, sp.begin, sp.end));
    return w;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& s,
                                     float wrapWidth) {
    if (text.empty() || !s.font) return 0;
    const auto m = Measure(text, s);
    const auto spans = BreakLines(m, wrapWidth > 0 ? wrapWidth : 0);
    std::vector<LineMetrics> lm;
    for (const Span& sp : spans)
        lm.push_back(MetricsOf(m, sp, s));
    return TotalHeight(lm, lm.size(), s.lineSpacing);
}

}  // namespace engine

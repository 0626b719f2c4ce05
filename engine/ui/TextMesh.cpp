/*
 * Lays out world text in two passes: the first measures the unwrapped block, the second places it
 * in a rectangle of just that size around the anchor. Since the rectangle is as wide as the widest
 * line, alignment shifts only the shorter ones.
 */
#include "engine/ui/TextMesh.h"

namespace engine {
namespace {
TextAnchor LineAlignment(TextMesh::Alignment a) {
    switch (a) {
        case TextMesh::Alignment::Center:
            return TextAnchor::UpperCenter;
        case TextMesh::Alignment::Right:
            return TextAnchor::UpperRight;
        case TextMesh::Alignment::Left:
            break;
    }
    return TextAnchor::UpperLeft;
}
}  // namespace

TextLayout TextMesh::Layout() const {
    TextSettings s;
    s.font = font ? font : Font::Default();
    s.fontSize = static_cast<float>(fontSize);
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.alignment = LineAlignment(alignment);
    s.wrap = false;
    s.truncate = false;
    s.color = color;
    const float w = TextGenerator::PreferredWidth(text, s);
    const float h = TextGenerator::PreferredHeight(text, s, 0);
    // The block's rectangle placed so that its anchor point is the origin.
    const Rect block{-w * HorizontalFraction(anchor), -h * (1 - VerticalFraction(anchor)), w, h};
    return TextGenerator::Generate(text, s, block);
}

Vec2 TextMesh::size() const {
    const TextLayout l = Layout();
    return Vec2(l.width, l.height) * unitsPerPixel();
}

}  // namespace engine

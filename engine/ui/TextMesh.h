#pragma once
// Text placed in the 3D world (damage numbers over the tower), laid out with the interface's
// fonts. One font pixel is characterSize / 10 world units, so size 10 at character size 1 is a
// line one unit tall.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class TextMesh : public ComponentOf<TextMesh> {
  public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    std::string text;
    std::shared_ptr<Font> font;  // null: the default font
    int fontSize = 13;
    FontStyle fontStyle = FontStyle::Normal;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    // The point of the text block that sits on the object's position.
    TextAnchor anchor = TextAnchor::UpperLeft;
    // How lines align with each other inside the block.
    Alignment alignment = Alignment::Left;
    bool richText = true;
    Color color = Color::White();

    float unitsPerPixel() const { return characterSize / 10.0f; }
    // The glyphs in font pixels around the anchor point (local x right, y up); multiply by
    // unitsPerPixel() for local units.
    TextLayout Layout() const;
    // The block's size in local units.
    Vec2 size() const;
};

}  // namespace engine

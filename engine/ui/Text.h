#pragma once
// A text of the interface: laid out in the element's rectangle from the font's real metrics,
// with the rich-text tags of RichText.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
  public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    std::string text;
    std::shared_ptr<Font> font;  // null: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the largest size in [min, max] at which the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    std::shared_ptr<Font> activeFont() const { return font ? font : Font::Default(); }
    // The settings it lays out with at a given size.
    TextSettings settings(float size) const;
    // The size it is drawn at (best fit applied).
    float drawnFontSize() const;
    // The text as drawn in the current rectangle.
    TextLayout Layout() const;

    // The width it needs on one line per line break; tags take no room.
    float preferredWidth() const override;
    // The height it needs wrapped at the rectangle's current width.
    float preferredHeight() const override;

    // Glyphs are drawn by the window from Layout(); there is no flat geometry.
    void PopulateMesh(UiMesh&) const override {}

    // Told of each text as it starts to show (its OnEnable: made under a shown parent, or a
    // parent shown), before it is first drawn. One watcher for the process, null for none; it
    // outlives engine resets, as the registered types do. It lets a game restyle texts as they
    // appear instead of walking the interface every frame.
    using ShowWatcher = void (*)(Text& shown);
    static void SetShowWatcher(ShowWatcher watcher);
    void OnEnable() override;
};

}  // namespace engine

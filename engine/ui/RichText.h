#pragma once
// The markup of interface texts: <color=#RRGGBB>, <color=#RRGGBBAA> and named colours,
// <b>, <i> and <size=N>, each closed by its end tag. Tags take no room; a tag that is not
// well formed is shown as written.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace engine {

struct StyledChar {
    char32_t c;
    FontStyle style;
    float size;
    Color color;
};

class RichText {
  public:
    // With `richText` false every character is taken literally.
    static std::vector<StyledChar> Parse(std::string_view utf8Text, bool richText, FontStyle style,
                                         float size, Color color);
    // The text without its tags.
    static std::string StripTags(std::string_view utf8Text);
    // "#RRGGBB", "#RRGGBBAA" or a colour name; false when not a colour.
    static bool ParseColor(std::string_view s, Color* out);
};

}  // namespace engine

#pragma once
// Checks the texts a player sees the way the window draws them: every character has a glyph in
// some face (no missing-glyph box), and the text fits its rectangle at the size it is drawn at
// (no line dropped, none wider or taller than the rectangle). Headless: it uses the same fonts
// and layout as the window.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Text;

struct TextFault {
    std::string path;  // from the scene root, "Canvas/startPanel/hint/text"
    std::string text;
    std::string fault;  // what is wrong, in words
};

struct TextCheckResult {
    int texts = 0;       // texts checked
    int characters = 0;  // characters checked for a glyph
    std::vector<TextFault> faults;
};

class TextCheck {
  public:
    // Every Text active in the hierarchy under `root` (itself included) that shows something.
    static TextCheckResult Under(const GameObject& root);
    // The faults of one text, "" when it is drawn whole and fits.
    static std::string FaultOf(const Text& text, int* characters = nullptr);
};

}  // namespace engine

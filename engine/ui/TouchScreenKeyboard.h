#pragma once
// The on-screen keyboard a phone shows while a text box has the focus. The desktop window has
// none (typing goes straight to the focused field); where one is supported (a phone build says
// so) it counts as visible while a field is focused and covers the bottom of the screen.
#include "engine/render/Texture.h"

namespace engine {

class TouchScreenKeyboard {
  public:
    static bool isSupported();
    static void setSupported(bool supported);
    static bool visible();
    // Screen pixels (origin bottom-left); empty while hidden.
    static Rect area();
    // The height the keyboard covers, as a fraction of the screen height (0.4 by default).
    static void setHeightFraction(float fraction);
    // Whether the keyboard hides its own one-line copy of the text.
    static bool hideInput();
    static void setHideInput(bool hide);
};

}  // namespace engine

/*
 * Answers whether a keyboard covers the screen and where, from shared settings and the focused
 * InputField. Visibility is worked out on each call, so area() follows the focus without being
 * told.
 */
#include "engine/ui/TouchScreenKeyboard.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {
struct KeyboardState {
    bool supported = false;
    float heightFraction = 0.4f;
    bool hideInput = false;
};
KeyboardState& K() {
    static KeyboardState k;
    // This static registers the OnReset hook just once; the hook puts the defaults back, support
    // included.
    static bool once = [] {
        OnReset([] { K() = KeyboardState{}; });
        return true;
    }();
    (void)once;
    return k;
}
}  // namespace

bool TouchScreenKeyboard::isSupported() { return K().supported; }
void TouchScreenKeyboard::setSupported(bool supported) { K().supported = supported; }

bool TouchScreenKeyboard::visible() {
    const InputField* f = InputField::focused();
    return isSupported() && f && f->isFocused();
}

Rect TouchScreenKeyboard::area() {
    if (!visible()) return Rect{};
    // With the default fraction 0.4, a 1000 by 2000 screen gives a rectangle 1000 wide and 800
    // high.
    return Rect{0, 0, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height()) * K().heightFraction};
}

void TouchScreenKeyboard::setHeightFraction(float f) { K().heightFraction = mathf::Clamp01(f); }
bool TouchScreenKeyboard::hideInput() { return K().hideInput; }
void TouchScreenKeyboard::setHideInput(bool hide) { K().hideInput = hide; }

}  // namespace engine

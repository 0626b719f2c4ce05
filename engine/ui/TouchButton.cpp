/*
 * Turns pointer events and disabling into paired onPress and onRelease calls, with pressed_
 * ignoring repeats.
 */
#include "engine/ui/TouchButton.h"

namespace engine {

void TouchButton::OnPointerDown(PointerEventData&) {
    if (pressed_) return;
    pressed_ = true;
    onPress.Invoke();
}

void TouchButton::OnPointerUp(PointerEventData&) { Release(); }

void TouchButton::OnDisable() { Release(); }

void TouchButton::Release() {
    if (!pressed_) return;
    // Cleared first, so a handler that disables this control does not release it twice.
    pressed_ = false;
    onRelease.Invoke();
}

}  // namespace engine

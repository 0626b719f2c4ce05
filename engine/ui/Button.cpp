/*
 * Turns a click or a direct Press into one guarded sequence: an inactive or non-interactable
 * button does nothing, otherwise the shared observer runs first and onClick after it.
 */
#include "engine/ui/Button.h"

namespace engine {
namespace {
std::function<void(Button&)>& PressObserver() {
    static std::function<void(Button&)> observer;
    return observer;
}
}  // namespace

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (const auto& observer = PressObserver()) observer(*this);
    onClick.Invoke();
}

void Button::SetPressObserver(std::function<void(Button&)> observer) {
    PressObserver() = std::move(observer);
}

}  // namespace engine

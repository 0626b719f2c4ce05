#pragma once
// A button: a click while it is active and interactable invokes onClick.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(PointerEventData&) override;
    // What a click does, without a pointer (keyboard submit, scripts).
    void Press();
    // Hears of every press that goes through to the listeners, before them (a recording of what
    // the player did). One observer for all buttons; empty to remove it.
    static void SetPressObserver(std::function<void(Button&)> observer);
};

}  // namespace engine

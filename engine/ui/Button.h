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
};

}  // namespace engine

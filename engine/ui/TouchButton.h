#pragma once
// The full-screen touch control ("touchScreen"): pressed when the pointer goes down over it,
// released when the pointer comes up anywhere. It sits on a full-screen image (transparent is
// fine) so that interface elements above it keep their own presses.
#include "engine/ui/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class TouchButton : public ComponentOf<TouchButton>,
                    public IPointerDownHandler,
                    public IPointerUpHandler {
  public:
    TouchButton() = default;
    TouchButton(const TouchButton& o)
        : ComponentOf<TouchButton>(o),
          IPointerDownHandler(o),
          IPointerUpHandler(o),
          onPress(o.onPress),
          onRelease(o.onRelease) {}

    Event<> onPress;
    Event<> onRelease;

    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    // A control hidden while held is released: the finger's lift would never reach it.
    void OnDisable() override;

  private:
    void Release();
    bool pressed_ = false;
};

}  // namespace engine

#pragma once
// Relays the pointer and selection events of one interface element to callbacks that code
// assigns directly (`EventTriggerListener::Add(t)->onClick = ...`).
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Transform;
}

namespace Script::Utils {

class EventTriggerListener : public engine::ComponentOf<EventTriggerListener>,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler,
                             public engine::ISelectHandler,
                             public engine::IUpdateSelectedHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
  public:
    using EventCallback = std::function<void(engine::PointerEventData& eventData)>;

    EventCallback onClick;
    EventCallback onEventClick;  // after onClick, on the same click
    EventCallback onDown;
    EventCallback onEnter;
    EventCallback onExit;
    EventCallback onUp;
    EventCallback onSelect;
    EventCallback onUpdateSelect;
    EventCallback onBeginDrag;
    EventCallback onDrag;
    EventCallback onEndDrag;

    EventTriggerListener() = default;
    // A copied element starts without callbacks: they were bound to the original's users.
    EventTriggerListener(const EventTriggerListener& other);

    // The element's listener, added when it has none; null for a null transform.
    static EventTriggerListener* Add(engine::Transform* transform);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnSelect(engine::PointerEventData& eventData) override;
    void OnUpdateSelected(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace Script::Utils

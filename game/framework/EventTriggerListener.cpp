/*
 * Each engine event handler passes its event to Relay together with the matching callback field,
 * and an empty field means the event is dropped. Add is the way in: it finds or creates the
 * component, and the caller then assigns the fields it needs. A click feeds two callbacks in turn,
 * so its handler must check between them that the component still exists.
 */
#include "game/framework/EventTriggerListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Script::Utils {
namespace {

// Called through a copy: a callback may reassign its own field while it runs.
void Relay(const EventTriggerListener::EventCallback& callback, engine::PointerEventData& data) {
    if (!callback) return;
    // The local copy also keeps the callback's captured state alive if the call destroys this
    // component and its fields with it.
    const EventTriggerListener::EventCallback call = callback;
    call(data);
}

}  // namespace

// Only the base is copied. The callback fields are left out of the initialiser list, so a field
// added later also starts empty.
EventTriggerListener::EventTriggerListener(const EventTriggerListener& other)
    : engine::ComponentOf<EventTriggerListener>(other) {}

EventTriggerListener* EventTriggerListener::Add(engine::Transform* transform) {
    if (!transform) return nullptr;
    engine::GameObject* go = transform->gameObject();
    // A second caller gets the same component, so assigning a field replaces the callback an
    // earlier caller put there.
    if (auto* existing = go->GetComponent<EventTriggerListener>()) return existing;
    return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& eventData) {
    // Taken before the first callback, so that the later test does not have to touch a component
    // that may be gone.
    const engine::Ref<EventTriggerListener> self(this);
    Relay(onClick, eventData);
    if (self) Relay(onEventClick, eventData);  // onClick may have destroyed the element
}
void EventTriggerListener::OnPointerDown(engine::PointerEventData& eventData) {
    Relay(onDown, eventData);
}
void EventTriggerListener::OnPointerEnter(engine::PointerEventData& eventData) {
    Relay(onEnter, eventData);
}
void EventTriggerListener::OnPointerExit(engine::PointerEventData& eventData) {
    Relay(onExit, eventData);
}
void EventTriggerListener::OnPointerUp(engine::PointerEventData& eventData) {
    Relay(onUp, eventData);
}
void EventTriggerListener::OnSelect(engine::PointerEventData& eventData) {
    Relay(onSelect, eventData);
}
void EventTriggerListener::OnUpdateSelected(engine::PointerEventData& eventData) {
    Relay(onUpdateSelect, eventData);
}
void EventTriggerListener::OnBeginDrag(engine::PointerEventData& eventData) {
    Relay(onBeginDrag, eventData);
}
void EventTriggerListener::OnDrag(engine::PointerEventData& eventData) { Relay(onDrag, eventData); }
void EventTriggerListener::OnEndDrag(engine::PointerEventData& eventData) {
    Relay(onEndDrag, eventData);
}

}  // namespace Script::Utils

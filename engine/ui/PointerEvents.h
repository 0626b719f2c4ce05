#pragma once
// Pointer and selection events of the interface, routed by hit-testing to the topmost element
// under the pointer (see EventSystem). A component receives the events whose handler interface
// it implements.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 pressPosition{0, 0};  // where the pointer went down
    Vec2 delta{0, 0};          // movement since the last event
    int pointerId = 0;
    GameObject* pointerPress = nullptr;  // the element that received the down event
    GameObject* pointerDrag = nullptr;   // the element being dragged
    bool dragging = false;
    bool used = false;
    GameObject* pointerEnter = nullptr;           // the topmost element under the pointer
    GameObject* pointerCurrentRaycast = nullptr;  // what the pointer hit for this event
    Vec2 scrollDelta{0, 0};                       // wheel movement (scroll events)
    bool eligibleForClick = false;
};

struct IPointerDownHandler {
    virtual void OnPointerDown(PointerEventData&) = 0;
    virtual ~IPointerDownHandler() = default;
};
struct IPointerUpHandler {
    virtual void OnPointerUp(PointerEventData&) = 0;
    virtual ~IPointerUpHandler() = default;
};
struct IPointerClickHandler {
    virtual void OnPointerClick(PointerEventData&) = 0;
    virtual ~IPointerClickHandler() = default;
};
struct IPointerEnterHandler {
    virtual void OnPointerEnter(PointerEventData&) = 0;
    virtual ~IPointerEnterHandler() = default;
};
struct IPointerExitHandler {
    virtual void OnPointerExit(PointerEventData&) = 0;
    virtual ~IPointerExitHandler() = default;
};
struct IBeginDragHandler {
    virtual void OnBeginDrag(PointerEventData&) = 0;
    virtual ~IBeginDragHandler() = default;
};
struct IDragHandler {
    virtual void OnDrag(PointerEventData&) = 0;
    virtual ~IDragHandler() = default;
};
struct IEndDragHandler {
    virtual void OnEndDrag(PointerEventData&) = 0;
    virtual ~IEndDragHandler() = default;
};
struct ISelectHandler {
    virtual void OnSelect(PointerEventData&) = 0;
    virtual ~ISelectHandler() = default;
};
struct IDeselectHandler {
    virtual void OnDeselect(PointerEventData&) = 0;
    virtual ~IDeselectHandler() = default;
};
struct IScrollHandler {
    virtual void OnScroll(PointerEventData&) = 0;
    virtual ~IScrollHandler() = default;
};
struct IUpdateSelectedHandler {
    virtual void OnUpdateSelected(PointerEventData&) = 0;
    virtual ~IUpdateSelectedHandler() = default;
};

}  // namespace engine

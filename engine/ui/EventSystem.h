#pragma once
// Pointer routing of the interface (one pointer: the mouse or the first finger).
//
// The window and the harness queue pointer input; the engine's input phase handles it. Each
// position is hit-tested against the screen canvases: the topmost raycast-target graphic under
// the pointer (later siblings and deeper children on top, canvases by sorting order; canvas
// groups that block no raycasts and masks that clip are respected; inactive objects are not
// there). Events go to the nearest object at or above the hit that handles them, to every
// enabled handler component on that object:
//   down    the press target; up goes back to it wherever the pointer is released.
//   click   on release, when the press target also handles the click under the pointer and no
//           drag began.
//   enter / exit  to every object entering or leaving the chain under the pointer.
//   drag    begin / drag / end to the nearest drag handler of the pressed element once the
//           pointer moved pixelDragThreshold pixels (a scroll view gets drags of its rows);
//           the press is then cancelled (the press target gets its up, no click).
//   select  the nearest select handler of the pressed element is selected; the old one gets
//           deselect. The selected object gets update-selected once a frame.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class EventSystem {
  public:
    static EventSystem& current();

    // Queued; handled in the next frame's input phase.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void Scroll(Vec2 screen, Vec2 delta);
    // The pointer left the window (or the finger lifted on a touch screen): exits everything.
    void PointerLeave();
    // Handles the queued input now (the input phase calls it), then update-selected.
    void Process();

    // The topmost raycast target under a screen point, or null.
    GameObject* RaycastTop(Vec2 screen) const;
    // Whether the pointer is over an interface element.
    bool IsPointerOverGameObject() const;
    bool isPointerDown() const { return down_; }
    Vec2 pointerPosition() const { return data_.position; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    float pixelDragThreshold = 10.0f;

    // ---- Testing (the harness and scenario driver) ----
    // The screen point of an element's centre; nullopt when it is not on an active screen
    // canvas.
    std::optional<Vec2> ScreenCenterOf(const GameObject* go) const;
    // Presses and releases at the element's centre now, through the routing, so a covered
    // element is not reached. True when the element received the click (its nearest click
    // handler got it; for an element that handles presses but not clicks, such as the touch
    // button, when its press handler got the press).
    bool Click(GameObject* go);
    // Presses and releases at a point now; returns the object that got the click, or null.
    GameObject* ClickAt(Vec2 screen);
    // Presses at `from`, moves in `steps` equal steps to `to` and releases there, now.
    void Drag(Vec2 from, Vec2 to, int steps = 10);

    void Reset();

  private:
    EventSystem() = default;
    enum class Kind { Down, Move, Up, Scroll, Leave };
    struct Queued {
        Kind kind;
        Vec2 pos;
        Vec2 delta;
    };

    void HandleDown(Vec2 p);
    void HandleMove(Vec2 p);
    void HandleUp(Vec2 p);
    void HandleScroll(Vec2 p, Vec2 delta);
    void HandleLeave();
    void MoveTo(Vec2 p);
    void UpdateHover(GameObject* target);
    void Prepare();

    std::vector<Queued> queue_;
    PointerEventData data_;
    bool hasPosition_ = false;
    bool down_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Ref<GameObject> press_;
    Ref<GameObject> dragTarget_;
    Ref<GameObject> enter_;
    Ref<GameObject> hit_;
    std::vector<Ref<GameObject>> hovered_;                                    // deepest first
    std::vector<Ref<GameObject>> spareChain_, spareLeaving_, spareEntering_;  // UpdateHover's
    Ref<GameObject> selected_;
    bool selecting_ = false;
    Ref<GameObject> lastClicked_;
};

}  // namespace engine

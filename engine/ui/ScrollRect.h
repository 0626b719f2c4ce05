#pragma once
// A scroll view: dragging moves its content inside the viewport, kept within the content's
// bounds (the elastic movement type is kept in bounds the same way). With inertia, a drag that
// was moving when released glides on and slows down.
//
// The normalized position is 0 with the content's left (bottom) edge at the viewport's left
// (bottom) edge and 1 with its right (top) edge at the viewport's right (top) edge.
#include "engine/ui/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollRect : public ComponentOf<ScrollRect>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the scroll view itself when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of speed kept after one second
    float scrollSensitivity = 1.0f;
    Event<Vec2> onValueChanged;
    Vec2 velocity{0, 0};

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    void setHorizontalNormalizedPosition(float v) { SetNormalizedAlong(0, v); }
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    void setVerticalNormalizedPosition(float v) { SetNormalizedAlong(1, v); }
    void StopMovement() { velocity = {0, 0}; }
    bool isDragging() const { return dragging_; }
    RectTransform* viewRect() const;

    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnScroll(PointerEventData&) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        Vec2 min{0, 0}, max{0, 0};
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void ComputeBounds(Bounds* view, Bounds* contentBounds) const;
    // How far the content must move after moving by `delta` to stay in bounds.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float v);
    void NotifyIfMoved();

    bool dragging_ = false;
    Vec2 pointerStartLocal_{0, 0};
    Vec2 contentStartPosition_{0, 0};
    Vec2 prevPosition_{0, 0};
    Bounds prevView_, prevContent_;
    bool hasPrev_ = false;
};

}  // namespace engine

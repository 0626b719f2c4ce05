/*
 * Moves a content rectangle behind a viewport in response to drags, the wheel, a leftover velocity
 * or a normalized position set from code. ComputeBounds measures both rectangles in the viewport's
 * local space, and the clamping and normalized values are worked out from that. Drag and wheel
 * events move the content at once; LateUpdate then glides or pulls it back into bounds, samples
 * the drag speed and reports changes. The position remembered by NotifyIfMoved is also what the
 * next speed sample is measured from, so the order within LateUpdate matters.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Copies the settings but not velocity, drag state or remembered bounds, so a copy starts at rest
// and its first check for changes raises no event.
ScrollRect::ScrollRect(const ScrollRect& o)
    : ComponentOf<ScrollRect>(o),
      IBeginDragHandler(o),
      IDragHandler(o),
      IEndDragHandler(o),
      IScrollHandler(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity),
      onValueChanged(o.onValueChanged) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject() ? gameObject()->transformAs<RectTransform>() : nullptr;
}

// Without a viewport both bounds stay zero; without content, just the content's do.
void ScrollRect::ComputeBounds(Bounds* view, Bounds* cb) const {
    *view = Bounds{};
    *cb = Bounds{};
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v) return;
    const Rect vr = v->rect();
    view->min = {vr.x, vr.y};
    view->max = {vr.x + vr.width, vr.y + vr.height};
    if (!c) return;
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    v->SyncChain();
    const Mat4 toView = v->worldToLocalMatrix();
    // Starting from inverted extremes lets the first corner set both ends. Taking the extent over
    // all four corners also covers content rotated relative to the viewport.
    Vec2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (const Vec3& w : corners) {
        const Vec2 p = Vec2(toView * Vec4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view is treated as filling it, placed by the content's pivot.
    Vec2 size = hi - lo;
    Vec2 centre = (hi + lo) * 0.5f;
    const Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = view->size()[a] - size[a];
        if (excess > 0) {
            // Extends the content away from its pivot. For a view 200 wide and content at 0..120
            // with pivot 0, excess is 80, the centre moves from 60 to 100 and the bounds become
            // 0..200, so the left edge stays put.
            centre[a] -= excess * (pivot[a] - 0.5f);
            size[a] = view->size()[a];
        }
    }
    cb->min = centre - size * 0.5f;
    cb->max = centre + size * 0.5f;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0, 0);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view, cb;
    ComputeBounds(&view, &cb);
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float lo = cb.min[a] + delta[a];
        const float hi = cb.max[a] + delta[a];
        const float maxOffset = view.max[a] - hi;
        const float minOffset = view.min[a] - lo;
        // With the view at 0..100 and content at -20..180, a delta of 30 puts the low edge at 10;
        // minOffset is -10, so 20 of the 30 remain. The tolerance keeps rounding errors from
        // counting as overshoot.
        if (minOffset < -0.001f)
            offset[a] = minOffset;
        else if (maxOffset > 0.001f)
            offset[a] = maxOffset;
    }
    return offset;
}

// An axis that is switched off keeps its current value, whatever the caller computed. An unchanged
// position is not written.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->setAnchoredPosition(p);
}

float ScrollRect::NormalizedAlong(int a) const {
    Bounds view, cb;
    ComputeBounds(&view, &cb);
    const float hidden = cb.size()[a] - view.size()[a];
    // With nothing hidden the division below would be by about zero, so the answer is one of the
    // two ends.
    if (hidden <= 0.001f) return view.min[a] > cb.min[a] + 0.001f ? 1.0f : 0.0f;
    // With the view at 0..100 and content at -50..150, 100 units are hidden, 50 of them below the
    // view's low edge, giving 0.5.
    return (view.min[a] - cb.min[a]) / hidden;
}

void ScrollRect::SetNormalizedAlong(int a, float value) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds view, cb;
    ComputeBounds(&view, &cb);
    const float hidden = cb.size()[a] - view.size()[a];
    // For value 0.25, 100 hidden units and a view starting at 0, the content's low edge belongs at
    // -25; the position shifts by the difference from where it is now. The value is not clamped
    // here, and the horizontal and vertical switches are not consulted.
    const float wantedMin = view.min[a] - value * hidden;
    Vec2 p = c->anchoredPosition();
    const float next = p[a] + wantedMin - cb.min[a];
    if (std::fabs(next - p[a]) > 0.01f) {
        p[a] = next;
        c->setAnchoredPosition(p);
        velocity[a] = 0;
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::setNormalizedPosition(Vec2 v) {
    SetNormalizedAlong(0, v.x);
    SetNormalizedAlong(1, v.y);
}

// Remembers where the pointer and the content were. OnDrag works from this pair instead of adding
// up steps, so content held at an edge picks up again where the pointer grabbed it.
void ScrollRect::OnBeginDrag(PointerEventData& d) {
    if (!isActiveAndEnabled() || !content) return;
    pointerStartLocal_ = {0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), d.position,
                                                             &pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& d) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), d.position, &local))
        return;
    Vec2 p = contentStartPosition_ + (local - pointerStartLocal_);
    // The bounds are measured at the current position, so the delta must be taken from there and
    // not from the drag's start.
    p += CalculateOffset(p - content->anchoredPosition());
    SetContentAnchoredPosition(p);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& d) {
    if (!isActiveAndEnabled() || !content) return;
    Vec2 delta = d.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above
    // A view that scrolls along one axis also accepts the other wheel axis when that one moved
    // further.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    Vec2 p = content->anchoredPosition() + delta * scrollSensitivity;
    p += CalculateOffset(p - content->anchoredPosition());
    SetContentAnchoredPosition(p);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vec2 offset = CalculateOffset({0, 0});
    if (!dragging_ && (offset != Vec2(0, 0) || velocity != Vec2(0, 0))) {
        Vec2 p = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (inertia && dt > 0) {
                // Raising to the power dt makes the slowdown independent of frame rate: at 0.135,
                // half a second keeps about 0.37 of the speed. The decay alone would not reach
                // zero, so speeds under 1 are cut off to end the glide.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                p[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        // In bounds at every frame; a glide that meets the edge stops there.
        const Vec2 push = CalculateOffset(p - c->anchoredPosition());
        for (int a = 0; a < 2; ++a)
            if (push[a] != 0) velocity[a] = 0;
        SetContentAnchoredPosition(p + push);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must run before NotifyIfMoved, which overwrites prevPosition_ with the current position
        // and would make the difference zero.
        const Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the newest sample to smooth uneven pointer movement: a frame of 0.02 s
        // takes a fifth of the difference, one of 0.1 s or longer takes it all.
        velocity = velocity + (v - velocity) * mathf::Clamp01(dt * 10);
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds view, cb;
    ComputeBounds(&view, &cb);
    const Vec2 pos = c->anchoredPosition();
    // Comparing the bounds as well means a resized viewport or growing content is reported even if
    // the anchored position stays the same. The first look just records.
    if (!hasPrev_ || !(view == prevView_) || !(cb == prevContent_) || pos != prevPosition_) {
        const bool first = !hasPrev_;
        prevView_ = view;
        prevContent_ = cb;
        prevPosition_ = pos;
        hasPrev_ = true;
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
    // The first check after enabling again records the layout afresh and raises no event.
    hasPrev_ = false;
}

}  // namespace engine

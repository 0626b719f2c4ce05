/*
 * Computes a rectangle from anchors, pivot and sizeDelta, and keeps the anchored position and the
 * Transform's local position in agreement. Sync is the meeting point: a local position written
 * directly is turned into an anchored one, then the local position is recomputed from the current
 * anchor reference. Setters sync before a change, to absorb such writes, and afterwards refresh
 * whatever the change moves. Sizes are worked out from the parent on demand, not stored.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

// The last synced values are copied too, so an unmoved copy is not taken for one written directly
// and keeps its anchored position under a new parent.
RectTransform::RectTransform(const RectTransform& o)
    : ComponentOf<RectTransform, Transform>(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      anchored_(o.anchored_),
      lastLocal_(o.lastLocal_),
      lastReference_(o.lastReference_),
      lastParent_(o.lastParent_) {}

Vec2 RectTransform::parentSize() const {
    const auto* p = ComponentAs<RectTransform>(parent());
    return p ? p->size() : Vec2(0, 0);
}

// In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give 180.
Vec2 RectTransform::size() const { return parentSize() * (anchorMax_ - anchorMin_) + sizeDelta_; }

// The pivot is the local origin: a width of 100 with pivot 0.5 spans -50 to 50.
Rect RectTransform::rect() const {
    const Vec2 s = size();
    return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point, in the parent's local space, that anchored_ is measured from. In a parent 200 wide
// with pivot 0.5, anchors 0 and 1 and an own pivot of 0.25 give -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReference() const {
    const auto* p = ComponentAs<RectTransform>(parent());
    if (!p) return {0, 0};
    const Rect pr = p->rect();
    const Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Sync() const {
    const Transform* p = parent();
    const ObjectId pid = p ? p->id() : ObjectId{};
    const bool parentChanged = !(pid == lastParent_);
    const Vec3 lp = localPosition();
    // A difference from the last synced value is the only sign of a direct write. With a last
    // reference of 50, a written x of 80 gives an anchored x of 30; if the reference is now 60,
    // the local x becomes 90.
    if (lp != lastLocal_) {
        // Written directly: relative to the layout it was written in.
        const Vec2 ref = parentChanged ? AnchorReference() : lastReference_;
        anchored_ = Vec2(lp) - ref;
    }
    const Vec2 ref = AnchorReference();
    const Vec3 next(ref + anchored_, lp.z);
    lastReference_ = ref;
    lastParent_ = pid;
    lastLocal_ = next;
    if (next != lp) const_cast<RectTransform*>(this)->setLocalPosition(next);
}

// Ancestors go first, since world positions build on every local position above. The climb ends at
// the first parent that is not a RectTransform.
void RectTransform::SyncChain() const {
    if (const auto* p = ComponentAs<RectTransform>(parent())) p->SyncChain();
    Sync();
}

// Stops at plain Transforms: a rectangle below one sees a parent size of zero, so changes up here
// cannot alter its layout.
void RectTransform::SyncDescendants() const {
    for (Transform* c : children()) {
        if (auto* rc = ComponentAs<RectTransform>(c)) {
            rc->Sync();
            rc->SyncDescendants();
        }
    }
}

void RectTransform::Changed(bool selfMoves) {
    if (selfMoves) Sync();
    SyncDescendants();
}

void RectTransform::setAnchorMin(const Vec2& v) {
    if (v == anchorMin_) return;
    // Absorbs a pending direct write or parent change while the old anchors still hold; anchored_
    // then stays and the local position moves.
    Sync();
    anchorMin_ = v;
    Changed(true);
}
void RectTransform::setAnchorMax(const Vec2& v) {
    if (v == anchorMax_) return;
    Sync();
    anchorMax_ = v;
    Changed(true);
}
void RectTransform::setPivot(const Vec2& v) {
    if (v == pivot_) return;
    Sync();
    pivot_ = v;
    Changed(true);
}
void RectTransform::setSizeDelta(const Vec2& v) {
    if (v == sizeDelta_) return;
    Sync();
    sizeDelta_ = v;
    // The element's own reference does not depend on its size, so only the children, anchored to
    // this rectangle, need syncing.
    Changed(false);
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}
void RectTransform::setAnchoredPosition(const Vec2& v) {
    // Without this, v would be compared with an anchored position that a direct write may have
    // outdated.
    Sync();
    if (v == anchored_) return;
    anchored_ = v;
    Sync();
}
Vec3 RectTransform::anchoredPosition3D() const {
    Sync();
    return Vec3(anchored_, localPosition().z);
}
void RectTransform::setAnchoredPosition3D(const Vec3& v) {
    Sync();
    anchored_ = Vec2(v);
    const Vec3 lp = localPosition();
    setLocalPosition(Vec3(lp.x, lp.y, v.z));
    // Marks the z write as already seen; otherwise the next Sync would take it for a direct move
    // and overwrite the new anchored_.
    lastLocal_ = localPosition();
    Sync();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1, 1) - pivot_);
}
// Moves the lower-left corner and leaves the upper-right in place. With width 100, pivot 0.5 and
// position 0, moving the minimum from -50 to -30 gives width 80 and position 10, so the maximum
// stays at 50.
void RectTransform::setOffsetMin(const Vec2& v) {
    const Vec2 offset = v - offsetMin();
    const Vec2 pos = anchoredPosition() + offset * (Vec2(1, 1) - pivot_);
    setSizeDelta(sizeDelta_ - offset);
    setAnchoredPosition(pos);
}
void RectTransform::setOffsetMax(const Vec2& v) {
    const Vec2 offset = v - offsetMax();
    const Vec2 pos = anchoredPosition() + offset * pivot_;
    setSizeDelta(sizeDelta_ + offset);
    setAnchoredPosition(pos);
}

// Clockwise from the bottom-left; callers rely on 0 and 2 being opposite corners.
void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    const Rect r = rect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.y + r.height, 0};
    out[2] = {r.x + r.width, r.y + r.height, 0};
    out[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    SyncChain();
    GetLocalCorners(out);
    const Mat4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        out[i] = Vec3(m * Vec4(out[i], 1.0f));
}

Vec3 RectTransform::WorldCenter() const {
    SyncChain();
    const Rect r = rect();
    return TransformPoint(Vec3(r.x + r.width / 2, r.y + r.height / 2, 0));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    const int i = static_cast<int>(axis);
    Vec2 d = sizeDelta_;
    // The inverse of size(): to be 150 wide between anchors 0 and 0.5 of a parent 200 wide,
    // sizeDelta must be 50.
    d[i] = s - parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    Sync();
    const float anchor = end ? 1.0f : 0.0f;
    // Insets run inwards, so they are negative from the top or right. An inset of 10 and size of
    // 40 with pivot 0.5 give -30 from the top and 30 from the left.
    const float pos = end ? -inset - s * (1 - pivot_[axis]) : inset + s * pivot_[axis];
    // Layout sets the same values every frame: only a change moves anything.
    if (anchorMin_[axis] == anchor && anchorMax_[axis] == anchor && sizeDelta_[axis] == s &&
        anchored_[axis] == pos)
        return;
    // Set directly so that the children are synced once, after all four values agree.
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = s;
    anchored_[axis] = pos;
    Changed(true);
}

}  // namespace engine

#pragma once
// The transform of an interface element: a rectangle placed by anchors in its parent's
// rectangle, with a pivot, an anchored position and a size delta, in canvas units.
//
// The anchored position is the truth; the local position that Transform keeps is derived from
// it and the parent's rectangle, so an element stays on its anchors when the parent is resized
// (a taller screen, a list that grows). Writing the local or world position directly (through
// Transform, a tween, Instantiate with a position) is noticed at the next read and turned back
// into an anchored position in the layout it was written in.
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace engine {

class RectTransform : public ComponentOf<RectTransform, Transform> {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;
    RectTransform(const RectTransform& o);

    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(const Vec2& v);
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(const Vec2& v);
    Vec2 pivot() const { return pivot_; }
    void setPivot(const Vec2& v);
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& v);
    Vec3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vec3& v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(const Vec2& v);
    // Lower-left corner relative to the lower-left anchor; upper-right to the upper-right anchor.
    Vec2 offsetMin() const;
    void setOffsetMin(const Vec2& v);
    Vec2 offsetMax() const;
    void setOffsetMax(const Vec2& v);

    // The rectangle in local units, relative to the pivot (x, y is the lower-left corner).
    Rect rect() const;
    Vec2 size() const;
    // Corners in world space (screen pixels for a screen canvas): lower-left, upper-left,
    // upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    void GetLocalCorners(Vec3 out[4]) const;
    // The world-space centre of the rectangle.
    Vec3 WorldCenter() const;

    // Sets the size along one axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge and places the element `inset` from it with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle size (zero when the parent is not a RectTransform).
    Vec2 parentSize() const;

    // Brings the derived local position up to date with the anchored position and the parent's
    // rectangle: every ancestor first, then this element.
    void SyncChain() const;
    // Brings this element's children (and theirs) up to date after this rectangle changed.
    void SyncDescendants() const;

  private:
    void Sync() const;
    Vec2 AnchorReference() const;
    void Changed(bool selfMoves);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The derived local position and what it was derived from.
    mutable Vec2 anchored_{0, 0};
    mutable Vec3 lastLocal_{0, 0, 0};
    mutable Vec2 lastReference_{0, 0};
    mutable ObjectId lastParent_{};
};

}  // namespace engine

#pragma once
// Screen points and interface rectangles. Elements of a screen canvas live in screen pixels
// (origin bottom-left) in world space, so a screen point is a ray along +z through them.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
  public:
    // The point of the element's plane under a screen point, in its local units; false when the
    // element is turned edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vec2 screen,
                                                   Vec2* local);
    static bool RectangleContainsScreenPoint(const RectTransform* rt, Vec2 screen);
    // The screen-aligned bounds of the element's world corners.
    static Rect ScreenBounds(const RectTransform* rt);
    static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace engine

#pragma once
// Clips the element's children, for drawing and for the pointer, to the element's rectangle,
// without needing a graphic (scroll view viewports).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectMask2D : public ComponentOf<RectMask2D> {
  public:
    // Shrinks (positive) or grows the clip rectangle per side: left, bottom, right, top.
    Vec4 padding{0, 0, 0, 0};
};

}  // namespace engine

#pragma once
// What the interface draws this frame, in order (later items on top): every enabled graphic on
// an active object of an enabled canvas, with the alpha of the canvas groups above it and the
// clip rectangle of the masks above it. The window draws from it; the pointer is hit-tested
// against it from the top down.
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    int sortingOrder = 0;
    float alpha = 1.0f;          // the canvas groups' alpha
    bool blocksRaycasts = true;  // the canvas groups let the pointer hit it
    bool visible = true;         // false for a mask's hidden own graphic
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

class UiDrawList {
  public:
    // Screen canvases only, or world-space ones too.
    static std::vector<UiDrawItem> Collect(bool includeWorldSpace = false);
    // The same into `out` (cleared first), keeping its capacity: no allocation once warm.
    static void Collect(std::vector<UiDrawItem>& out, bool includeWorldSpace = false);
};

}  // namespace engine

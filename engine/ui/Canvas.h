#pragma once
// A canvas: the root of an interface tree. A root canvas on the screen fills it; its rectangle
// is in canvas units (the screen size divided by the scale factor of its CanvasScaler), and its
// world space is screen pixels with the origin at the bottom left, so every element's world
// corners are where it appears on the screen.
//
// Canvases draw in order of sortingOrder (a nested canvas joins its parent's order unless it
// overrides sorting); inside a canvas, later siblings and deeper children draw on top.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class RectTransform;

class Canvas : public ComponentOf<Canvas> {
  public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas with its own order
    float planeDistance = 100.0f;  // ScreenSpaceCamera

    RectTransform* rectTransform() const;
    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    bool isScreenSpace() const;
    // The sorting order it draws with (its own, or the parent canvas's).
    int renderOrder() const;
    // Canvas units -> screen pixels.
    float scaleFactor() const;
    // The root canvas rectangle in canvas units.
    Rect rect() const;

    // A screen point (pixels, origin bottom-left) in the canvas rectangle's local units
    // (origin at its centre), and back.
    Vec2 ScreenToCanvasPoint(Vec2 screen) const;
    Vec2 CanvasToScreenPoint(Vec2 local) const;

    // Fits a root screen canvas to the screen now (done every frame, and when enabled).
    void FitToScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled canvases (on active objects), in the order they were enabled. The list itself,
    // not a copy: enabling or disabling a canvas while walking it is not allowed.
    static const std::vector<Canvas*>& AllCanvases();
    // Root screen-space canvases in draw order (lowest sorting order first).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // The same into `out` (cleared first), which keeps its capacity between calls.
    static void RootCanvasesInDrawOrder(std::vector<Canvas*>& out);
    // Fits every root canvas to the screen and runs the layout of every canvas that holds a
    // layout controller (see LayoutRebuilder).
    static void ForceUpdateCanvases();
    // The same, but the layout runs only when it was marked dirty since the last pass.
    static void UpdateCanvases();
};

}  // namespace engine

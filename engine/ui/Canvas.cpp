/*
 * Keeps the list of enabled canvases, finds the root of each tree and sizes the roots to the
 * screen. Enabling adds a canvas to the list and disabling erases it; both update entry points go
 * through UpdateRoots, which sorts the roots, fits each one and only then runs layout. Sorting
 * order and scale for nested canvases are resolved by walking up the parents to an enabled canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// Exact: a canvas joins in OnEnable and leaves in OnDisable, which also runs before it is
// destroyed, so no entry ever outlives its canvas.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    static bool once = [] {
        OnReset([] { Enabled().clear(); });
        return true;
    }();
    (void)once;
    return list;
}
}  // namespace

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? gameObject()->transformAs<RectTransform>() : nullptr;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Walks to the top without stopping, so the last enabled canvas found, the highest one, wins. With
// none above, the result is this canvas, even when it is disabled itself.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isScreenSpace() const { return rootCanvas()->renderMode != RenderMode::WorldSpace; }

// A nested canvas without overrideSorting asks the nearest enabled canvas above, which may ask its
// own parent in turn: order 5 nested under a root of order 2 draws with 2.
int Canvas::renderOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c->renderOrder();
    return sortingOrder;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // The root is its own rootCanvas, so this recursion goes one level deep.
    if (root != this) return root->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    const auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->isActiveAndEnabled()) return 1.0f;
    const float s = scaler->ScaleFor(Vec2(Screen::width(), Screen::height()), Screen::dpi());
    return s > 0 ? s : 1.0f;
}

Rect Canvas::rect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const {
    Vec2 local{0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screen, &local);
    return local;
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 local) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return local;
    rt->SyncChain();
    return Vec2(rt->TransformPoint(Vec3(local, 0)));
}

// Example: a 540 x 1200 screen at scale 0.5 gives a size of 1080 x 2400 units centred at pixel
// (270, 600), so the left edge lands on 270 - 1080 * 0.5 / 2 = 0. Each value is written only when
// it differs, so a fitted canvas is left untouched.
void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    const Vec2 screen(Screen::width(), Screen::height());
    const float s = scaleFactor();
    const Vec2 size = screen / s;
    const Vec2 centre = screen * 0.5f;
    if (rt->anchorMin() != Vec2(0, 0)) rt->setAnchorMin(Vec2(0, 0));
    if (rt->anchorMax() != Vec2(0, 0)) rt->setAnchorMax(Vec2(0, 0));
    if (rt->pivot() != Vec2(0.5f, 0.5f)) rt->setPivot(Vec2(0.5f, 0.5f));
    if (rt->sizeDelta() != size) rt->setSizeDelta(size);
    if (rt->anchoredPosition3D() != Vec3(centre, 0)) rt->setAnchoredPosition3D(Vec3(centre, 0));
    if (rt->localScale() != Vec3(s, s, s)) rt->setLocalScale(Vec3(s, s, s));
    if (rt->localRotation() != Quat(1, 0, 0, 0)) rt->setLocalRotation(Quat(1, 0, 0, 0));
}

void Canvas::Awake() {
    ui::EnsureSystem();
    FitToScreen();
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    // UpdateRoots skips canvases outside the list, so one that was disabled may have missed a
    // screen change and is fitted here.
    FitToScreen();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Canvas*>& Canvas::AllCanvases() { return Enabled(); }

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    RootCanvasesInDrawOrder(out);
    return out;
}

// The strict comparison leaves equal orders as they were enabled: A1, B0, C1 becomes B0, A1, C1.
void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : AllCanvases())
        if (c->isRootCanvas()) out.push_back(c);
    // A stable insertion sort: a handful of canvases, and no scratch memory (this runs twice a
    // frame).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

namespace {
void UpdateRoots(bool force) {
    static std::vector<Canvas*> roots;  // kept between frames for its capacity
    Canvas::RootCanvasesInDrawOrder(roots);
    // Fitting comes before layout, which would otherwise work from the old root sizes.
    for (Canvas* c : roots)
        c->FitToScreen();
    if (force || LayoutRebuilder::dirty()) LayoutRebuilder::RebuildCanvases(roots);
}
}  // namespace

void Canvas::ForceUpdateCanvases() { UpdateRoots(true); }
void Canvas::UpdateCanvases() { UpdateRoots(false); }

}  // namespace engine

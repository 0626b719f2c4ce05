/*
 * Computes the pixels per canvas unit that Canvas::scaleFactor asks for, and refits the canvas on
 * the same object when the scaler is switched on or off.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize:
            // 192 dpi at 96 units per inch gives 2. A dpi of zero gives 0, which
            // Canvas::scaleFactor replaces with 1.
            return physicalUnitsPerInch > 0 ? dpi / physicalUnitsPerInch : 1.0f;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Keeps the divisions and logarithms below away from zero and negative sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending on a log scale keeps a screen twice as wide and half as tall at scale 1 for 0.5.
    const float m = mathf::Clamp01(matchWidthOrHeight);
    // With sx = 4 and sy = 1, a blend of 0.5 gives 2 rather than the linear 2.5.
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

void CanvasScaler::OnEnable() {
    if (auto* c = GetComponent<Canvas>()) c->FitToScreen();
}
void CanvasScaler::OnDisable() {
    if (auto* c = GetComponent<Canvas>()) c->FitToScreen();
}

}  // namespace engine

#pragma once
// How a root canvas maps canvas units to screen pixels. The game's canvas is laid out for a
// 1080 x 1920 portrait reference and scales with the screen, matching its width, its height or
// a blend of the two.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public ComponentOf<CanvasScaler> {
  public:
    enum class ScaleMode {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2
    };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; in between blends them on a logarithmic scale.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    float physicalUnitsPerInch = 96.0f;  // ConstantPhysicalSize: canvas units per inch

    // Canvas units -> pixels for a screen of this size.
    float ScaleFor(Vec2 screenSize, float dpi) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

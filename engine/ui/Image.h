#pragma once
// A sprite drawn in the element's rectangle: stretched, nine-sliced, or filled part-way (bars
// and radial countdown masks).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
  public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    // fillOrigin values per method:
    //   Horizontal: 0 left, 1 right.        Vertical: 0 bottom, 1 top.
    //   Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the pie's centre).
    //   Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge the pie stands on).
    //   Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).

    std::shared_ptr<Sprite> sprite;
    // Drawn instead of `sprite` while set (a button's pressed picture).
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // clamped to 0..1

    std::shared_ptr<Sprite> activeSprite() const {
        return overrideSprite ? overrideSprite : sprite;
    }
    // Sizes the element to the sprite's pixels.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture2D> mainTexture() const override;
    float minWidth() const override;
    float minHeight() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine

#pragma once
// A whole texture (or part of it, by uvRect) drawn in the element's rectangle: downloaded
// pictures and what preview cameras render.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public ComponentOf<RawImage, Graphic> {
  public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    // Sizes the element to the texture's pixels (the part uvRect shows).
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture2D> mainTexture() const override { return texture; }
    float preferredWidth() const override;
    float preferredHeight() const override;
};

}  // namespace engine

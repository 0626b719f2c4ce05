#pragma once
// Base of everything the interface draws: a colour, whether it catches the pointer, and the
// geometry it draws. Transitions (button tints, toggle marks) fade a separate tint so that the
// colour the game sets is never overwritten.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public ComponentOf<Graphic> {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above the element.
    Canvas* canvas() const;

    // Transitions. Applied at once: a tint is a state, not an animation, in this model.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tint() const { return tint_; }
    float tintAlpha() const { return tintAlpha_; }
    // color × tint; the canvas groups' alpha is applied by whoever draws.
    Color drawColor() const;

    // The geometry in local units of the element's rectangle.
    virtual void PopulateMesh(UiMesh& mesh) const;
    virtual std::shared_ptr<Texture2D> mainTexture() const { return nullptr; }

    // Sizes it asks of a layout group (0 when it has no opinion).
    virtual float minWidth() const { return 0; }
    virtual float minHeight() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float preferredHeight() const { return 0; }

  private:
    Color tint_ = Color::White();
    float tintAlpha_ = 1.0f;
};

}  // namespace engine

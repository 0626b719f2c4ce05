#pragma once
// Base of the layout groups: they place (and may size) their active children inside their
// own rectangle, less padding, and tell their parents what size they need. Layout runs for
// every canvas at the start of each frame and before drawing (LayoutRebuilder).
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public ComponentOf<LayoutGroup> {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const;
    // The active children that take part (no LayoutElement ignoring layout).
    std::vector<RectTransform*> rectChildren() const;

    // Min, preferred and flexible size along an axis (0 horizontal, 1 vertical), from the
    // children as they are now (the horizontal pass runs before the vertical one).
    virtual void CalculateLayoutInput(int axis, float* min, float* preferred,
                                      float* flexible) const;
    // Places (and sizes) the children along an axis.
    virtual void SetLayoutAlongAxis(int axis);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
};

}  // namespace engine

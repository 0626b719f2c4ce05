#pragma once
// Children in a row or a column with spacing between them. With child size control a child
// takes its preferred size (and a share of the spare room when it is flexible or expansion is
// forced); without it the child keeps its own size and is only placed.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup
    : public ComponentOf<HorizontalOrVerticalLayoutGroup, LayoutGroup> {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    void CalculateLayoutInput(int axis, float* min, float* preferred,
                              float* flexible) const override;
    void SetLayoutAlongAxis(int axis) override;

  protected:
    virtual bool isVertical() const { return false; }

  private:
    void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float* min,
                    float* preferred, float* flexible) const;
    std::vector<RectTransform*> orderedChildren() const;
};

}  // namespace engine

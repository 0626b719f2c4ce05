#pragma once
// The sizes an element asks of a layout, per axis (0 horizontal, 1 vertical): a LayoutElement's
// values where set, otherwise the largest of what its graphics and layout group ask.
namespace engine {

class RectTransform;

class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);  // at least the min size
    static float GetFlexibleSize(const RectTransform* rt, int axis);
};

}  // namespace engine

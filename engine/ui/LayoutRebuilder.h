#pragma once
// Runs the layout of an interface tree: the horizontal pass over the whole tree, then the
// vertical pass (text heights depend on the widths just set). In each pass, top down, a
// ContentSizeFitter sizes its element, then a layout group places its children.
namespace engine {

class RectTransform;

class LayoutRebuilder {
  public:
    static void RebuildTree(RectTransform* root);
    static void ForceRebuildLayoutImmediate(RectTransform* root) { RebuildTree(root); }
};

}  // namespace engine

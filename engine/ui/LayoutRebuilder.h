#pragma once
// Runs the layout of an interface tree: the horizontal pass over the whole tree, then the
// vertical pass (text heights depend on the widths just set). In each pass, top down, a
// ContentSizeFitter sizes its element, then a layout group places its children.
//
// The layout controllers (content-size fitters and layout groups) join a list while they are
// enabled, so the frame lays out only the canvases that hold one: a canvas without any has
// nothing to place and is not walked at all.
#include <cstddef>
#include <vector>

namespace engine {

class Canvas;
class Component;
class RectTransform;

class LayoutRebuilder {
  public:
    static void RebuildTree(RectTransform* root);
    static void ForceRebuildLayoutImmediate(RectTransform* root) { RebuildTree(root); }

    // Called by the controllers from OnEnable and OnDisable; either marks the layout dirty.
    static void AddController(Component* controller);
    static void RemoveController(Component* controller);
    static std::size_t controllerCount();
    // Asks for a layout pass at the next chance even where nothing joined or left.
    static void MarkLayoutForRebuild();
    static bool dirty();

    // Lays out each of `roots` (root canvases) that holds a live controller, and clears the mark.
    static void RebuildCanvases(const std::vector<Canvas*>& roots);
};

}  // namespace engine

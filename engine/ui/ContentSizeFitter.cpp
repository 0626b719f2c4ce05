/*
 * Registers with LayoutRebuilder while enabled, and sets its own rectangle to the minimum or
 * preferred size that LayoutUtility reports for the axis asked for.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::OnEnable() { LayoutRebuilder::AddController(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::RemoveController(this); }

// Axis 0 is horizontal and any other value vertical. An unconstrained axis, or an object without a
// RectTransform, keeps its size.
void ContentSizeFitter::SetLayoutAlongAxis(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = gameObject()->transformAs<RectTransform>();
    if (mode == FitMode::Unconstrained || !rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine

/*
 * Measures and places children in a line, with one body of code for rows and columns. Each pass
 * handles one axis (0 horizontal, 1 vertical) and first decides whether that axis runs along the
 * line or across it. Along the line sizes add up and spare room is shared out; across it each
 * child is fitted on its own. Placement calls the measuring code again, so both work from the same
 * totals.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::orderedChildren() const {
    auto c = rectChildren();
    if (reverseArrangement) std::reverse(c.begin(), c.end());
    return c;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool controlSize,
                                                 bool forceExpand, float* min, float* preferred,
                                                 float* flexible) const {
    // An uncontrolled child reports its present size as both minimum and preferred, so a tight
    // parent does not shrink its cell.
    if (!controlSize) {
        *min = *preferred = child->sizeDelta()[axis];
        *flexible = 0;
    } else {
        *min = LayoutUtility::GetMinSize(child, axis);
        *preferred = LayoutUtility::GetPreferredSize(child, axis);
        *flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion only raises the weight to 1, so weights of 0 and 3 become 1 and 3.
    if (forceExpand) *flexible = std::max(*flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis, float* totalMin,
                                                           float* totalPreferred,
                                                           float* totalFlexible) const {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when this axis is perpendicular to the line: axis 1 for a row, axis 0 for a column.
    const bool across = isVertical() != (axis == 1);
    *totalMin = *totalPreferred = pad;
    *totalFlexible = 0;
    const auto children = orderedChildren();
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, &mn, &pr, &fl);
        if (across) {
            *totalMin = std::max(mn + pad, *totalMin);
            *totalPreferred = std::max(pr + pad, *totalPreferred);
            *totalFlexible = std::max(fl, *totalFlexible);
        } else {
            *totalMin += mn + spacing;
            *totalPreferred += pr + spacing;
            *totalFlexible += fl;
        }
    }
    // The loop adds a gap after every child, so the last one is taken back. Padding 20, spacing 10
    // and children of 50 and 30 give 20 + 60 + 40 - 10 = 110.
    if (!across && !children.empty()) {
        *totalMin -= spacing;
        *totalPreferred -= spacing;
    }
    *totalPreferred = std::max(*totalMin, *totalPreferred);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAlongAxis(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = rt->size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float align = AlignmentOnAxis(axis);
    const bool across = isVertical() != (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const auto children = orderedChildren();

    if (across) {
        const float inner = size - pad;
        for (RectTransform* c : children) {
            float mn, pr, fl;
            ChildSizes(c, axis, control, expand, &mn, &pr, &fl);
            // The minimum wins even when it overflows the padded room. With size 100, padding 10,
            // minimum 20 and preferred 60 the child gets 60, or 90 if it is flexible.
            const float required = std::clamp(inner, mn, std::max(mn, fl > 0 ? size : pr));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                const float inCell = (required - c->sizeDelta()[axis]) * align;
                SetChildAlongAxis(c, axis, start + inCell);
            }
        }
        return;
    }

    float totalMin, totalPreferred, totalFlexible;
    CalculateLayoutInput(axis, &totalMin, &totalPreferred, &totalFlexible);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float perFlexible = 0;
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With no flexible weight the whole block is aligned in the spare room. Otherwise the
        // children absorb it: a surplus of 100 over weights 1 and 3 adds 25 and 75.
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - pad);
        else
            perFlexible = surplus / totalFlexible;
    }
    // Between the two totals all children grow by the same fraction: totals 100 and 200 in a size
    // of 150 give 0.5. Below the minimum it stays 0 and the children overflow.
    float minToPreferred = 0;
    if (totalMin != totalPreferred)
        minToPreferred = mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, &mn, &pr, &fl);
        const float childSize = mathf::LerpUnclamped(mn, pr, minToPreferred) + fl * perFlexible;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            // The cell can be larger than the child, whose own size is kept, so it is aligned
            // inside the cell.
            const float inCell = (childSize - c->sizeDelta()[axis]) * align;
            SetChildAlongAxis(c, axis, pos + inCell);
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine

/*
 * Gives layout groups their common base: joining the rebuild list while enabled, choosing the
 * children that take part, and turning positions into anchored placement. A derived group can take
 * its children from rectChildren, the first position from GetStartOffset, and pass each child to
 * SetChildAlongAxis. The base alone asks only for its padding and places nothing.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::OnEnable() { LayoutRebuilder::AddController(this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::RemoveController(this); }

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject() ? gameObject()->transformAs<RectTransform>() : nullptr;
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    const RectTransform* rt = rectTransform();
    if (!rt) return out;
    for (Transform* c : rt->children()) {
        auto* rc = ComponentAs<RectTransform>(c);
        if (!rc || !c->gameObject()->activeInHierarchy()) continue;
        // A disabled LayoutElement has no say, so its child stays in the layout even with
        // ignoreLayout set.
        const LayoutElement* le = c->gameObject()->GetComponent<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rc);
    }
    return out;
}

void LayoutGroup::CalculateLayoutInput(int axis, float* min, float* preferred,
                                       float* flexible) const {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    *min = *preferred = pad;
    *flexible = 0;
}

void LayoutGroup::SetLayoutAlongAxis(int) {}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredWithoutPadding) const {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float required = requiredWithoutPadding + pad;
    const float available = rectTransform()->size()[axis];
    // With 200 available, 100 required and padding of 10 on both sides, the surplus is 80, and an
    // alignment fraction of 0.5 starts at 10 + 40 = 50. Children that do not fit make it negative,
    // which pulls the start back.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // Placing the child collapses its anchors on this axis, after which sizeDelta alone is its
    // size.
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

}  // namespace engine

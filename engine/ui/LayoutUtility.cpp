/*
 * Answers what size an element wants on an axis by asking its components in order of authority.
 * The public getters go through Ask, which lets an enabled LayoutElement decide first and
 * otherwise takes the largest answer from the enabled graphics and layout groups. A null element
 * asks for 0.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

enum class Kind { Min, Preferred, Flexible };

const LayoutElement* ElementOf(const GameObject* go) {
    const LayoutElement* le = go->GetComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}

float Ask(const RectTransform* rt, int axis, Kind kind) {
    const GameObject* go = rt->gameObject();
    if (const LayoutElement* le = ElementOf(go)) {
        float v = -1;
        switch (kind) {
            case Kind::Min:
                v = axis == 0 ? le->minWidth : le->minHeight;
                break;
            case Kind::Preferred:
                v = axis == 0 ? le->preferredWidth : le->preferredHeight;
                break;
            case Kind::Flexible:
                v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
                break;
        }
        // Zero counts as an answer and stops the search; only a negative value falls through to
        // the graphics and groups. Each kind is judged alone, so an element may fix the minimum
        // and leave the preferred size open.
        if (v >= 0) return v;
    }
    // Starting from 0 means the result is never negative, even when nothing on the object has an
    // opinion.
    float best = 0;
    for (const Graphic* g : go->GetComponents<Graphic>()) {
        // Graphics have no flexible size to offer, so that kind is left to the layout groups.
        if (!g->enabled() || kind == Kind::Flexible) continue;
        const float v = kind == Kind::Min
                            ? (axis == 0 ? g->minWidth() : g->minHeight())
                            : (axis == 0 ? g->preferredWidth() : g->preferredHeight());
        best = std::max(best, v);
    }
    for (const LayoutGroup* lg : go->GetComponents<LayoutGroup>()) {
        if (!lg->enabled()) continue;
        // Left unset here: every CalculateLayoutInput override must write all three.
        float mn, pr, fl;
        lg->CalculateLayoutInput(axis, &mn, &pr, &fl);
        best = std::max(best, kind == Kind::Min ? mn : kind == Kind::Preferred ? pr : fl);
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return rt ? Ask(rt, axis, Kind::Min) : 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    // A LayoutElement with minWidth 50 and no preferredWidth, on a graphic that prefers 30, gives
    // max(50, 30) = 50.
    return rt ? std::max(Ask(rt, axis, Kind::Min), Ask(rt, axis, Kind::Preferred)) : 0.0f;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return rt ? Ask(rt, axis, Kind::Flexible) : 0.0f;
}

}  // namespace engine

#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

struct Bucket {
    int order;
    std::vector<UiDrawItem> items;
};

struct State {
    Canvas* root;
    CanvasGroup::Effect group;
    bool clipped = false;
    Rect clip;
    size_t bucket;
};

void Visit(Transform* t, State st, std::vector<Bucket>& buckets) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Canvas* c : go->GetComponents<Canvas>()) {
        if (c->enabled() && c != st.root && c->overrideSorting) {
            buckets.push_back({c->sortingOrder, {}});
            st.bucket = buckets.size() - 1;
        }
    }
    st.group = CanvasGroup::Combine(st.group, go);
    const Mask* mask = go->GetComponent<Mask>();
    const bool masking = mask && mask->enabled();
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->enabled() || !g->rectTransform()) continue;
        UiDrawItem item;
        item.graphic = g;
        item.canvas = st.root;
        item.sortingOrder = buckets[st.bucket].order;
        item.alpha = st.group.alpha;
        item.blocksRaycasts = st.group.blocksRaycasts;
        item.visible = !(masking && !mask->showMaskGraphic);
        item.clipped = st.clipped;
        item.clip = st.clip;
        buckets[st.bucket].items.push_back(item);
    }
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt) {
        const RectMask2D* rm = go->GetComponent<RectMask2D>();
        if (masking || (rm && rm->enabled())) {
            Rect r = RectTransformUtility::ScreenBounds(rt);
            if (rm && rm->enabled() && !masking) {
                const float s = st.root->scaleFactor();
                r.x += rm->padding.x * s;
                r.y += rm->padding.y * s;
                r.width = std::max(0.0f, r.width - (rm->padding.x + rm->padding.z) * s);
                r.height = std::max(0.0f, r.height - (rm->padding.y + rm->padding.w) * s);
            }
            st.clip = st.clipped ? RectTransformUtility::Intersect(st.clip, r) : r;
            st.clipped = true;
        }
    }
    for (Transform* c : t->children())
        Visit(c, st, buckets);
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::Collect(bool includeWorldSpace) {
    std::vector<Bucket> buckets;
    for (Canvas* c : Canvas::AllCanvases()) {
        if (!c->isRootCanvas()) continue;
        if (!includeWorldSpace && !c->isScreenSpace()) continue;
        buckets.push_back({c->sortingOrder, {}});
        // Groups above a root canvas still count; the root's own are folded in by Visit.
        CanvasGroup::Effect above;
        if (Transform* p = c->transform()->parent()) above = CanvasGroup::EffectAt(p->gameObject());
        const State st{c, above, false, Rect{}, buckets.size() - 1};
        Visit(c->transform(), st, buckets);
    }
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const Bucket& a, const Bucket& b) { return a.order < b.order; });
    std::vector<UiDrawItem> out;
    for (auto& b : buckets)
        out.insert(out.end(), b.items.begin(), b.items.end());
    return out;
}

}  // namespace engine

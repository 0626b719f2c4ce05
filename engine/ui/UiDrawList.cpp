/*
 * Walks the transform tree under each root canvas and flattens it into a list of UiDrawItem. Visit
 * hands the group effect, the clip and the current bucket down by value, so one branch does not
 * affect its siblings. Collect then sorts the buckets by order and joins them. The buckets are
 * statics shared by all calls, so one walk must not start inside another.
 */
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
    // An index and not a pointer: opening another bucket can grow the list and move its elements.
    size_t bucket;
};

// The buckets of the last walk, kept for their capacity: the pointer routing walks the
// interface on every pointer move, and nothing of a walk needs to allocate once warm.
struct Buckets {
    std::vector<Bucket> list;
    size_t used = 0;

    // Slots past used hold leftovers of an earlier walk; clearing a slot on reuse keeps its item
    // storage.
    size_t Open(int order) {
        if (used == list.size()) list.push_back({});
        list[used].order = order;
        list[used].items.clear();
        return used++;
    }
};

template <class T>
void ForEach(const GameObject& go, auto&& fn) {
    for (const auto& c : go.components())
        if (auto* t = ComponentAs<T>(c.get())) fn(t);
}

void Visit(Transform* t, State st, Buckets& buckets) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    ForEach<Canvas>(*go, [&](Canvas* c) {
        if (c->enabled() && c != st.root && c->overrideSorting)
            st.bucket = buckets.Open(c->sortingOrder);
    });
    st.group = CanvasGroup::Combine(st.group, go);
    const Mask* mask = go->GetComponent<Mask>();
    const bool masking = mask && mask->enabled();
    ForEach<Graphic>(*go, [&](Graphic* g) {
        if (!g->enabled() || !g->rectTransform()) return;
        UiDrawItem item;
        item.graphic = g;
        item.canvas = st.root;
        item.sortingOrder = buckets.list[st.bucket].order;
        item.alpha = st.group.alpha;
        item.blocksRaycasts = st.group.blocksRaycasts;
        item.visible = !(masking && !mask->showMaskGraphic);
        item.clipped = st.clipped;
        item.clip = st.clip;
        buckets.list[st.bucket].items.push_back(item);
    });
    // The clip is narrowed after this object's own graphics were added, so a mask cuts its
    // children and not itself.
    auto* rt = ComponentAs<RectTransform>(t);
    if (rt) {
        const RectMask2D* rm = go->GetComponent<RectMask2D>();
        if (masking || (rm && rm->enabled())) {
            Rect r = RectTransformUtility::ScreenBounds(rt);
            // Padding x, y, z, w trims left, bottom, right, top in canvas units. With x 10, z 5
            // and scale 2, the left edge moves in by 20 and the width loses 30, stopping at 0. An
            // enabled Mask on the same object uses the bounds untrimmed.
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
    // Children come after their parent and in sibling order, so within a bucket later siblings are
    // drawn on top.
    for (Transform* c : t->children())
        Visit(c, st, buckets);
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::Collect(bool includeWorldSpace) {
    std::vector<UiDrawItem> out;
    Collect(out, includeWorldSpace);
    return out;
}

void UiDrawList::Collect(std::vector<UiDrawItem>& out, bool includeWorldSpace) {
    static Buckets buckets;
    static std::vector<size_t> order;
    buckets.used = 0;
    for (Canvas* c : Canvas::AllCanvases()) {
        if (!c->isRootCanvas()) continue;
        if (!includeWorldSpace && !c->isScreenSpace()) continue;
        const size_t first = buckets.Open(c->sortingOrder);
        // Groups above a root canvas still count; the root's own are folded in by Visit.
        CanvasGroup::Effect above;
        if (Transform* p = c->transform()->parent()) above = CanvasGroup::EffectAt(p->gameObject());
        const State st{c, above, false, Rect{}, first};
        Visit(c->transform(), st, buckets);
    }
    // Buckets in sorting order, equal orders in the order met (a stable insertion sort of
    // their indexes: a handful of buckets, no scratch memory).
    order.clear();
    // Orders 5, 0, 5 give the indexes 1, 0, 2: the strict comparison leaves the two fives as they
    // were met.
    for (size_t i = 0; i < buckets.used; ++i) {
        order.push_back(i);
        for (size_t j = order.size() - 1;
             j > 0 && buckets.list[order[j]].order < buckets.list[order[j - 1]].order; --j)
            std::swap(order[j], order[j - 1]);
    }
    out.clear();
    for (size_t i : order)
        out.insert(out.end(), buckets.list[i].items.begin(), buckets.list[i].items.end());
}

}  // namespace engine

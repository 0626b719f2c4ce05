/*
 * Keeps the list of enabled layout controllers and runs the two layout passes over the canvases
 * that need them. Controllers join and leave through AddController and RemoveController, which set
 * the dirty mark; RebuildCanvases clears it and walks each root holding a controller. The list and
 * the mark live in per-engine state, so they start afresh with an engine reset.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Controllers {
    // Exact: a controller leaves in OnDisable, which also runs before it is destroyed.
    std::vector<Component*> live;
    bool dirty = true;
};
Controllers& C() { return StateResetWithEngine<Controllers>(); }

// An inactive object ends the walk for its whole subtree. Parents go before children because a
// child's own layout starts from the size its parent has just given it.
void Pass(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (t->gameObject()->transformAs<RectTransform>()) {
        for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
            if (f->enabled()) f->SetLayoutAlongAxis(axis);
        for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
            if (g->enabled()) g->SetLayoutAlongAxis(axis);
    }
    for (Transform* c : t->children())
        Pass(c, axis);
}

// Climbs from each controller towards its root, so the cost follows the number of controllers and
// their depth, not the size of the canvas.
bool HoldsController(const Canvas* root) {
    const Transform* top = root->transform();
    for (const Component* c : C().live)
        for (const Transform* t = c->transform(); t; t = t->parent())
            if (t == top) return true;
    return false;
}

}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform* root) {
    if (!root) return;
    Pass(root, 0);
    Pass(root, 1);
}

void LayoutRebuilder::AddController(Component* controller) {
    C().live.push_back(controller);
    C().dirty = true;
}

void LayoutRebuilder::RemoveController(Component* controller) {
    std::erase(C().live, controller);
    C().dirty = true;
}

std::size_t LayoutRebuilder::controllerCount() { return C().live.size(); }
void LayoutRebuilder::MarkLayoutForRebuild() { C().dirty = true; }
bool LayoutRebuilder::dirty() { return C().dirty; }

void LayoutRebuilder::RebuildCanvases(const std::vector<Canvas*>& roots) {
    // Cleared before the passes, so a controller that joins or leaves during them leaves the
    // layout marked for another run.
    C().dirty = false;
    if (C().live.empty()) return;
    for (Canvas* c : roots)
        if (HoldsController(c)) RebuildTree(c->rectTransform());
}

}  // namespace engine

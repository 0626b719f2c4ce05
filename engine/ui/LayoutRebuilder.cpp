#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void Pass(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (dynamic_cast<RectTransform*>(t)) {
        for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
            if (f->enabled()) f->SetLayoutAlongAxis(axis);
        for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
            if (g->enabled()) g->SetLayoutAlongAxis(axis);
    }
    for (Transform* c : t->children())
        Pass(c, axis);
}

}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform* root) {
    if (!root) return;
    Pass(root, 0);
    Pass(root, 1);
}

}  // namespace engine

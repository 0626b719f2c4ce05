#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct Copy {
    ObjectId self;      // the copy (its generation tells a reused id slot apart)
    ObjectId original;  // the template it came from
    bool parked = false;
    bool releasing = false;  // a delayed release is pending
    // Every object of the copy's own tree by id index, to its id after the last renewal: built
    // at the first parking, then only its values change (so parking allocates nothing).
    RemapTable renewed;
};

struct DueRelease {
    ObjectId copy;
    double due;
};

class Keeper;

struct PoolState {
    std::unordered_map<uint32_t, Copy> copies;                   // by the copy's id index
    std::unordered_map<uint32_t, std::vector<ObjectId>> parked;  // by the template's id index
    std::vector<DueRelease> due;
    Ref<GameObject> root;   // "ObjectPool": active, runs the delayed releases
    Ref<GameObject> shelf;  // inactive child of the root: parked copies live here
    size_t parkedCount = 0;
};
PoolState& P() { return StateResetWithEngine<PoolState>(); }

Copy* CopyOf(const GameObject* go) {
    if (!go) return nullptr;
    auto it = P().copies.find(go->id().index);
    return it != P().copies.end() && it->second.self == go->id() ? &it->second : nullptr;
}

void ParkNow(GameObject* go);

// Walks `go`'s tree, parents first.
template <class F>
void ForTree(GameObject* go, F&& fn) {
    static std::vector<GameObject*> stack;  // kept for its capacity; walks never nest
    stack.assign(1, go);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        fn(g);
        for (Transform* t : g->transform()->children())
            stack.push_back(t->gameObject());
    }
}

// Gives every object of `go`'s tree a new id generation, so references made during its use read
// as null (as for a destroyed copy), after pointing the tree's own references at the new ids
// (while the old ones still resolve: a renewal moves a generation on by exactly one).
void RenewTree(GameObject* go, RemapTable& renewed) {
    auto next = [](const Object* o) { return ObjectId{o->id().index, o->id().generation + 1}; };
    size_t objects = 0;
    ForTree(go, [&](GameObject* g) { objects += 1 + g->components().size(); });
    if (renewed.size() != objects) renewed.clear();
    ForTree(go, [&](GameObject* g) {
        renewed[g->id().index] = next(g);
        for (const auto& c : g->components())
            renewed[c->id().index] = next(c.get());
    });
    ForTree(go, [&](GameObject* g) {
        for (const auto& c : g->components())
            TypeRegistry::RemapRefs(*c, renewed);
    });
    ForTree(go, [&](GameObject* g) {
        g->RenewId();
        for (const auto& c : g->components())
            c->RenewId();
    });
}

// Releases the delayed copies once their time has come.
class Keeper : public ComponentOf<Keeper> {
  public:
    void Update() override {
        auto& due = P().due;
        const double now = TimeState::Get().time + 1e-9;
        // By index: parking never adds to this list.
        size_t w = 0;
        for (size_t i = 0; i < due.size(); ++i) {
            if (due[i].due > now) {
                due[w++] = due[i];
                continue;
            }
            if (Object* o = ObjectTable::Lookup(due[i].copy)) ParkNow(static_cast<GameObject*>(o));
        }
        due.resize(w);
    }
};

GameObject* Shelf() {
    PoolState& p = P();
    if (!p.shelf) {
        GameObject* root = GameObject::Create("ObjectPool");
        root->AddComponent<Keeper>();
        p.root = root;
        p.shelf = GameObject::Create("parked", root->transform(), false);
    }
    return p.shelf.get();
}

void ParkNow(GameObject* go) {
    Copy* c = CopyOf(go);
    if (!c || c->parked) return;
    // Pooled children go back to their own pools first, so a reused copy comes back bare.
    for (size_t i = go->transform()->childCount(); i-- > 0;) {
        GameObject* child = go->transform()->GetChild(static_cast<int>(i))->gameObject();
        if (CopyOf(child)) ParkNow(child);
    }
    c = CopyOf(go);
    if (!c) return;
    c->parked = true;
    c->releasing = false;
    go->SetActive(false);
    go->transform()->SetParent(Shelf()->transform(), false);
    RenewTree(go, c->renewed);
    c->self = go->id();
    P().parked[c->original.index].push_back(go->id());
    ++P().parkedCount;
}

GameObject* TakeParked(const GameObject* original) {
    PoolState& p = P();
    auto it = p.parked.find(original->id().index);
    if (it == p.parked.end()) return nullptr;
    auto& list = it->second;
    while (!list.empty()) {
        const ObjectId id = list.back();
        list.pop_back();
        --p.parkedCount;
        auto* go = static_cast<GameObject*>(ObjectTable::Lookup(id));
        Copy* c = CopyOf(go);
        if (go && c && c->parked && c->original == original->id() && !go->pendingDestroy())
            return go;
    }
    return nullptr;
}

// A new copy of `original` under `parent`, known to the pool as in use.
GameObject* MakeCopy(const GameObject* original, Transform* parent) {
    GameObject* go = Instantiate(original, parent);
    if (go) P().copies[go->id().index] = Copy{go->id(), original->id()};
    return go;
}

}  // namespace

GameObject* ObjectPool::Spawn(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    if (GameObject* go = TakeParked(original)) {
        CopyOf(go)->parked = false;
        Transform* t = go->transform();
        const Transform* from = original->transform();
        t->SetParent(parent, false);
        t->setLocalPosition(from->localPosition());
        t->setLocalRotation(from->localRotation());
        t->setLocalScale(from->localScale());
        go->SetActive(original->activeSelf());
        return go;
    }
    return MakeCopy(original, parent);
}

void ObjectPool::Prefill(const GameObject* original, std::size_t copies) {
    if (!original) return;
    const std::size_t have = copiesOf(original);
    PoolState& p = P();
    Shelf();
    // All of them in use at once, as at a battle's peak: the engine's lists of live components
    // and bodies grow to that size now, not during the battle.
    std::vector<GameObject*> made;
    for (std::size_t i = have; i < copies; ++i)
        if (GameObject* go = MakeCopy(original, p.root->transform())) made.push_back(go);
    for (GameObject* go : made)
        ParkNow(go);
    auto& shelf = p.parked[original->id().index];
    shelf.reserve(std::max(copies, shelf.size()));
    // Each copy waits for at most one delayed release.
    p.due.reserve(p.copies.size());
}

std::size_t ObjectPool::copiesOf(const GameObject* original) {
    if (!original) return 0;
    std::size_t n = 0;
    for (const auto& [index, c] : P().copies) {
        const Object* o = ObjectTable::Lookup(c.self);
        if (c.original == original->id() && o &&
            !static_cast<const GameObject*>(o)->pendingDestroy())
            ++n;
    }
    return n;
}

std::size_t ObjectPool::InUseAtOnce(float lifetime, float interval) {
    if (!(interval > 0) || !(lifetime > 0)) return 1;
    return static_cast<std::size_t>(std::ceil(lifetime / interval)) + 1;
}

void ObjectPool::Release(GameObject* go, float delaySeconds) {
    if (!go) return;
    Copy* c = CopyOf(go);
    if (!c) {
        Destroy(go, delaySeconds);
        return;
    }
    if (c->parked || c->releasing) return;
    if (delaySeconds <= 0) {
        ParkNow(go);
        return;
    }
    c->releasing = true;
    Shelf();  // the keeper must exist to run it
    P().due.push_back({go->id(), TimeState::Get().time + delaySeconds});
}

bool ObjectPool::InUse(const GameObject* go) {
    const Copy* c = CopyOf(go);
    return c && !c->parked;
}

std::size_t ObjectPool::parkedCount() { return P().parkedCount; }

}  // namespace engine

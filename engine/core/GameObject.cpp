/*
 * Creates, finds, activates and clones scene objects. CreateWith builds an object around its
 * transform, hands ownership to the engine and links it to a parent or to the scene roots before
 * working out whether it is active. Activation takes two passes: a subtree is first flagged
 * active, then its components get Awake and OnEnable. ActivationBatch puts off both passes until
 * the outermost batch ends, and Instantiate uses that to remap a clone's references before its
 * components wake. Callbacks may switch off, move or destroy objects, so the loops around them
 * hold Refs and check state again.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchList.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Both are depths rather than flags, so an inner scope that ends inside an outer one leaves the
// mode on.
int g_assetDepth = 0;
int g_batchDepth = 0;
std::vector<Ref<GameObject>>& BatchList() {
    static std::vector<Ref<GameObject>> v;
    return v;
}

using ObjectList = ScratchList<Ref<GameObject>>;
}  // namespace

AssetScope::AssetScope() { ++g_assetDepth; }
AssetScope::~AssetScope() { --g_assetDepth; }
bool AssetScope::active() { return g_assetDepth > 0; }

ActivationBatch::ActivationBatch() { ++g_batchDepth; }
// Only the outermost batch wakes anything. The depth is already 0 by then, so objects created from
// an Awake activate at once, and the list is moved out first so that a batch opened in an Awake
// fills a fresh one.
ActivationBatch::~ActivationBatch() {
    if (--g_batchDepth > 0) return;
    auto list = std::move(BatchList());
    BatchList().clear();
    GameObject::ActivateBatch(list);
}
bool ActivationBatch::active() { return g_batchDepth > 0; }
void ActivationBatch::Note(GameObject* go) { BatchList().emplace_back(go); }

GameObject* GameObject::CreateWith(std::string name, Transform* parent,
                                   std::unique_ptr<Transform> transform, bool active) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->name_ = std::move(name);
    go->activeSelf_ = active;
    // A child of an asset is an asset even when no AssetScope is open.
    go->isAsset_ = AssetScope::active() || (parent && parent->gameObject()->isAsset_);
    go->transform_ = transform.get();
    transform->AttachTo(go.get());
    go->components_.push_back(std::move(transform));
    GameObject* raw = Engine::Get().Adopt(std::move(go));
    if (parent) {
        raw->sceneIndex_ = parent->gameObject()->sceneIndex_;
        parent->AttachChild(raw->transform_);
    } else {
        raw->sceneIndex_ = raw->isAsset_ ? -2 : Engine::Get().activeScene();
        Engine::Get().AddRoot(raw);
    }
    // Comes last because ShouldBeActive reads the parent link and the asset flag set above.
    raw->RefreshActiveInHierarchy();
    return raw;
}

GameObject::~GameObject() {
    // Children are owned by the engine's table; a destroyed tree frees them one by one.
    components_.clear();
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    auto roots = Engine::Get().RootObjects();
    // "/Root/A/B" loses its leading slash, then splits into the root name "Root" and the rest
    // "A/B", which is looked up from that root's transform.
    if (!nameOrPath.empty() && nameOrPath[0] == '/') {
        nameOrPath.remove_prefix(1);
        const size_t slash = nameOrPath.find('/');
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name() != rootName) continue;
            if (slash == std::string_view::npos) return r->activeInHierarchy() ? r : nullptr;
            Transform* t = r->transform()->Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    // A path without the leading slash also starts at a root; an inactive or missing match moves
    // on to the next root of that name.
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (GameObject* r : roots) {
            const size_t slash = nameOrPath.find('/');
            if (r->name() != nameOrPath.substr(0, slash)) continue;
            Transform* t = r->transform()->Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    // Breadth-first over active objects.
    std::vector<GameObject*> queue;
    for (GameObject* r : roots)
        if (r->activeInHierarchy()) queue.push_back(r);
    // Walked by index because the loop appends to the queue, which may reallocate it. Objects
    // nearer the roots are therefore met first.
    for (size_t i = 0; i < queue.size(); ++i) {
        GameObject* g = queue[i];
        if (g->name() == nameOrPath) return g;
        for (Transform* c : g->transform()->children())
            if (c->gameObject()->activeInHierarchy()) queue.push_back(c->gameObject());
    }
    return nullptr;
}

// Changes only the object's own flag. Under an inactive parent the refresh finds nothing to
// change, and the object wakes later with that parent.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::ActivateBatch(const std::vector<Ref<GameObject>>& noted) {
    // Mark every noted tree first, then wake them in order: a scene's objects all count as
    // active before any of them wakes.
    ObjectList scratch;
    auto& marked = scratch.get();
    for (const auto& r : noted) {
        GameObject* g = r.get();
        // Checked again because a noted object may since have been destroyed, switched off, or
        // marked already through an ancestor or a second note.
        if (g && !g->activeInHierarchy_ && g->ShouldBeActive()) g->MarkActive(marked);
    }
    WakeMarked(marked);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool should = ShouldBeActive();
    if (should == activeInHierarchy_) return;
    // Only activation waits for the batch; deactivation goes through at once. For a new active
    // root P with child C, only P is noted: C sees P still inactive, and is reached later through
    // P's MarkActive.
    if (should && ActivationBatch::active()) {
        ActivationBatch::Note(this);
        return;
    }
    PropagateActivation(should);
}

// Awake runs once in a component's life, even if it is disabled; OnEnable also needs it enabled
// and its object active. The state is tested again after Awake, which may have changed it: if
// Awake turns its object off and on, the nested activation has already run OnEnable, and the live
// flag stops a second one.
static void ActivateComponent(Component* c) {
    auto& st = c->engineState();
    if (st.destroyed) return;
    if (!st.awoken) {
        st.awoken = true;
        c->Awake();
    }
    GameObject* go = c->gameObject();
    if (st.destroyed || !go->activeInHierarchy() || !c->enabled() || st.live) return;
    st.live = true;
    Engine::Get().ComponentWentLive(c);
    c->OnEnable();
}

// The parent's hierarchy flag already accounts for every ancestor above it, so one step up is
// enough.
bool GameObject::ShouldBeActive() const {
    const Transform* p = transform_->parent();
    return activeSelf_ && !isAsset_ && (!p || p->gameObject()->activeInHierarchy_);
}

// Parents are listed before their children, which fixes the wake order. A child with its own flag
// off is skipped with its whole subtree. No callbacks run here, so the child list can be walked
// directly.
void GameObject::MarkActive(std::vector<Ref<GameObject>>& marked) {
    activeInHierarchy_ = true;
    marked.emplace_back(this);
    for (Transform* t : transform_->children()) {
        GameObject* g = t->gameObject();
        if (g->activeSelf_ && !g->isAsset_ && !g->activeInHierarchy_) g->MarkActive(marked);
    }
}

void GameObject::WakeMarked(const std::vector<Ref<GameObject>>& marked) {
    for (const auto& r : marked) {
        GameObject* g = r.get();
        if (!g) continue;
        // The size is read on every pass because an Awake may add components. Such a component is
        // activated on being added, and its awoken and live flags make the visit here do nothing.
        // The loop stops once a callback switches the object off.
        for (size_t i = 0; i < g->components_.size() && g->activeInHierarchy_; ++i)
            ActivateComponent(g->components_[i].get());
    }
}

void GameObject::PropagateActivation(bool active) {
    if (active) {
        // The whole subtree counts as active before the first Awake, so an Awake can find any
        // object of the tree that is waking with it.
        ObjectList scratch;
        MarkActive(scratch.get());
        WakeMarked(scratch.get());
        return;
    }
    // OnDisable may destroy this object; the Ref then tests false, and no member may be touched
    // after that.
    Ref<GameObject> self(this);
    // Flag and counter change before the callbacks, so OnDisable already sees the object as
    // inactive.
    activeInHierarchy_ = false;
    ++deactivations_;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->engineState().live) continue;
        Engine::Get().ComponentLeftLive(c);
        c->OnDisable();
        if (!self) return;
    }
    // An OnDisable that switched the object back on wins, and the children are left alone.
    if (!self || activeInHierarchy_) return;
    ObjectList scratch;
    auto& kids = scratch.get();
    for (Transform* t : transform_->children())
        kids.emplace_back(t->gameObject());
    // The children were copied to a list because their OnDisable may re-parent or destroy
    // siblings. One that has moved to another parent, or was inactive already, is skipped.
    for (auto& k : kids) {
        GameObject* g = k.get();
        if (!g || !self || activeInHierarchy_) continue;
        if (g->transform()->parent() != transform_) continue;
        if (g->activeInHierarchy_) g->PropagateActivation(false);
    }
}

// The component is attached and stored before it wakes, since ActivateComponent reads its owner.
// During a batch it stays asleep; a clone's components wake with their object when the batch ends.
Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->AttachTo(this);
    components_.push_back(std::move(c));
    if (activeInHierarchy_ && !ActivationBatch::active()) ActivateComponent(raw);
    return raw;
}

// Erasing frees the component, so `c` dangles afterwards. No OnDisable is run from here.
void GameObject::RemoveComponentNow(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == c) {
            components_.erase(it);
            return;
        }
    }
}

// ---------------------------------------------------------------- free functions

namespace {
// Copies depth first and records old id index to new id for every object, transform and component.
// References are not touched yet, since one may point to a part of the tree that is cloned later.
GameObject* CloneTree(const GameObject* src, Transform* parent, RemapTable& map,
                      std::vector<Component*>& cloned) {
    auto tcopy = src->transform()->Clone();
    std::unique_ptr<Transform> t(static_cast<Transform*>(tcopy.release()));
    GameObject* dst = GameObject::CreateWith(src->name(), parent, std::move(t), src->activeSelf());
    dst->setTag(src->tag());
    dst->setLayer(src->layer());
    map[src->id().index] = dst->id();
    map[src->transform()->id().index] = dst->transform()->id();
    for (const auto& c : src->components()) {
        // The transform was already cloned to create the object; a second copy must not be added.
        if (c.get() == src->transform() || c->engineState().destroyed) continue;
        auto copy = c->Clone();
        map[c->id().index] = copy->id();
        cloned.push_back(dst->AddComponentInstance(std::move(copy)));
    }
    for (Transform* ch : src->transform()->children())
        CloneTree(ch->gameObject(), dst->transform(), map, cloned);
    return dst;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    RemapTable map;
    std::vector<Component*> cloned;
    GameObject* copy = nullptr;
    {
        // Keeps the clone asleep until its references are remapped. Awake runs at the closing
        // brace of this block, or later if an outer batch is open.
        ActivationBatch batch;
        // A copy of a prefab is a scene object although its original is an asset.
        copy = CloneTree(original, parent, map, cloned);
        copy->setName(original->name() + "(Clone)");
        for (Component* c : cloned)
            TypeRegistry::RemapRefs(*c, map);
        // Transforms are not in `cloned`, so they are found through the new ids in the map; the
        // cast drops everything else.
        for (auto& [k, id] : map) {
            (void)k;
            if (auto* t = dynamic_cast<Transform*>(ObjectTable::Lookup(id)))
                TypeRegistry::RemapRefs(*t, map);
        }
    }
    return copy;
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    GameObject* copy = Instantiate(original, parent);
    if (copy) {
        copy->transform()->setPosition(position);
        copy->transform()->setRotation(rotation);
    }
    return copy;
}

void Destroy(Object* obj, float delaySeconds) { Engine::Get().ScheduleDestroy(obj, delaySeconds); }
void DestroyImmediate(Object* obj) {
    if (obj) Engine::Get().DestroyNow(obj);
}

// Applies to the whole tree from the root down, whichever member is passed. A negative index is
// what dontDestroyOnLoad() tests, and children created later copy it from their parent.
void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj->transform()->root()->gameObject();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->SetSceneIndex(-1);
        for (Transform* c : g->transform()->children())
            stack.push_back(c->gameObject());
    }
}

}  // namespace engine

#pragma once
// Prefabs: object trees loaded from assets/<path>.json and kept as assets (never active, in no
// scene), one per file. Game code reaches them as
//   auto panel = Resources::Load<GameObject>("Prefabs/guidePanel");
//   GameObject* shown = Instantiate(panel.get(), parent);
// and components name them in fields registered with PrefabField:
//   t.Property("bulletPrefab", PrefabField(&Tower::bulletPrefab));   // Ref<GameObject>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/LoadResult.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

template <>
struct AssetKind<GameObject> {
    static constexpr const char* kName = "prefab";
};

class PrefabLibrary {
  public:
    // The asset root of a prefab ("prefabs/rewardButton", ".json" optional), loaded once and
    // cached. A fault is logged as one error and returned.
    static LoadResult<std::shared_ptr<GameObject>> Load(const std::string& path);

    // For loaders: the asset root, loading it when needed. Throws LoadError; `where` names the
    // place that asked. Instancing a prefab that is still being loaded is a cycle.
    static GameObject* Acquire(const std::string& path, const FieldContext& where);
    // Same, for a field that names a prefab: a prefab may name itself (or one that contains it),
    // since a field only points at the asset and instantiates nothing.
    static GameObject* AcquireForField(const std::string& path, const FieldContext& where);

    static size_t loadedCount();
    // Forgets the loaded prefabs and destroys their asset trees, except those still held through
    // Resources' cache or a handle from Load.
    static void UnloadUnused();

    // Prefabs loaded while a Transaction lives are dropped again unless it is committed, so a
    // scene that fails to load leaves nothing behind.
    class Transaction {
      public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit() { committed_ = true; }

      private:
        size_t mark_;
        bool committed_ = false;
    };
};

// A prefab named by its asset path in a field; null or "" for none.
Ref<GameObject> ReadPrefabRef(const Json& j, FieldContext& ctx);

// A field setter for TypeBuilder::Property that reads a prefab path (or a list of them) into a
// Ref<GameObject> member pointing at the prefab's asset root. Such references are never remapped
// by Instantiate: a copy still points at the prefab.
template <class C>
auto PrefabField(Ref<GameObject> C::*member) {
    return [member](C& c, const Json& j, FieldContext& ctx) { c.*member = ReadPrefabRef(j, ctx); };
}
template <class C>
auto PrefabField(std::vector<Ref<GameObject>> C::*member) {
    return [member](C& c, const Json& j, FieldContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array of prefab paths");
        std::vector<Ref<GameObject>> list;
        for (const auto& e : j)
            list.push_back(ReadPrefabRef(e, ctx));
        c.*member = std::move(list);
    };
}

}  // namespace engine

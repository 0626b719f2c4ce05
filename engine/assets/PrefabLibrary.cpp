/*
 * Turns a located prefab file into one cached asset tree and hands out its root. Acquire and
 * AcquireForField look in the cache, then among the files being built, and only then call Build,
 * which can re-enter them for nested prefabs. They differ in one case: a field may receive a root
 * still under construction, an instance may not. All of them share one State, emptied on engine
 * reset. A Transaction remembers a position in the load order and rolls back to it unless
 * committed.
 */
#include "engine/assets/PrefabLibrary.h"

#include <map>

#include "engine/assets/JsonFile.h"
#include "engine/assets/TreeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Entry {
    std::shared_ptr<GameObject> handle;  // what Resources hands out; the engine owns the tree
    Ref<GameObject> root;
};
struct Loading {
    std::string key;
    Ref<GameObject> root;  // set as soon as the root exists
};
struct State {
    std::map<std::string, Entry> cache;  // by the file's path inside the assets folder
    std::vector<std::string> order;      // keys in load order, for transactions
    std::vector<Loading> loading;        // files being built, outermost first
};

State& S() {
    static State s;
    static const bool once = [] {
        // The engine's reset has destroyed the trees already.
        OnReset([] { S() = State{}; });
        return true;
    }();
    (void)once;
    return s;
}

std::string WithoutExtension(const std::string& key) {
    const size_t n = key.size();
    // "prefabs/a.json" becomes "prefabs/a"; a bare ".json" is too short and stays whole.
    return n > 5 && key.compare(n - 5, 5, ".json") == 0 ? key.substr(0, n - 5) : key;
}

// Starts at the first loading entry equal to `key`, leaving out outer files that merely lead into
// the cycle: with x, a, b loading and a asked for again, the result is "a -> b -> a".
std::string CycleChain(const std::string& key) {
    std::string chain;
    bool inCycle = false;
    for (const auto& l : S().loading) {
        inCycle = inCycle || l.key == key;
        if (inCycle) chain += WithoutExtension(l.key) + " -> ";
    }
    return chain + WithoutExtension(key);
}

[[noreturn]] void FailAt(const FieldContext& where, const std::string& what) {
    if (where.file.empty()) throw LoadError(what);
    where.Fail(what);
}

// Each enclosing Build appends its own place, so a fault in a nested prefab lists its users from
// the innermost outwards.
std::string UsedAt(const FieldContext& where) {
    return where.file.empty() ? std::string() : "; prefab used at " + where.Where();
}

GameObject* Cached(const std::string& key) {
    auto it = S().cache.find(key);
    // An entry whose root is gone yields null like a missing one; the caller then builds the file
    // again and the entry is overwritten.
    return it == S().cache.end() ? nullptr : it->second.root.get();
}

// Null with `*found` true means that the file is being built but has no root yet, which differs
// from a file that is not loading at all.
GameObject* InProgress(const std::string& key, bool* found) {
    for (const auto& l : S().loading) {
        if (l.key != key) continue;
        *found = true;
        return l.root.get();
    }
    *found = false;
    return nullptr;
}

GameObject* Build(const std::string& key, const FieldContext& where) {
    auto file = ReadJsonAsset(key);
    if (!file) throw LoadError(file.error() + UsedAt(where));
    const JsonFile& f = file.value();
    S().loading.push_back({key, {}});
    // The entry leaves the stack on return and on throw alike; otherwise a failed file would look
    // like a cycle the next time it is asked for.
    struct PopOnExit {
        ~PopOnExit() { S().loading.pop_back(); }
    } pop;
    TreeBuilder builder(f.display);
    // Called before the root's own components are read, so a field that names this very prefab
    // finds the root. The entry is searched by key because nested builds may reallocate the
    // vector.
    builder.onTop = [key](GameObject* g) {
        for (auto& l : S().loading)
            if (l.key == key) l.root = Ref<GameObject>(g);
    };
    GameObject* root = nullptr;
    try {
        AssetScope scope;
        if (!f.doc.is_object())
            throw LoadError(f.display + ": a prefab file holds one object node");
        root = builder.BuildTop(f.doc, 0);
        builder.ResolveReferences();
    } catch (const LoadError& e) {
        builder.DestroyAll();
        throw LoadError(e.what() + UsedAt(where));
    } catch (const std::exception& e) {
        // A LoadError already carries its message and place; other exceptions get the file name
        // put in front.
        builder.DestroyAll();
        throw LoadError(f.display + ": " + e.what() + UsedAt(where));
    } catch (...) {
        builder.DestroyAll();
        throw LoadError(f.display + ": an unknown fault while building" + UsedAt(where));
    }
    auto& s = S();
    // The handle's empty deleter destroys nothing; its use count is what tells RollBack whether
    // anyone outside still holds the prefab.
    s.cache[key] =
        Entry{std::shared_ptr<GameObject>(root, [](GameObject*) {}), Ref<GameObject>(root)};
    // Added after the build, so nested prefabs stand before the one that uses them.
    s.order.push_back(key);
    return root;
}

std::string Locate(const std::string& path, const FieldContext& where) {
    auto rel = LocateJsonAsset(path);
    if (!rel) FailAt(where, "no prefab \"" + path + "\"");
    return *rel;
}

void RollBack(size_t mark) {
    auto& s = S();
    if (mark >= s.order.size()) return;
    // With four keys loaded and a mark of 2, the first two stay unexamined and the other two are
    // candidates for removal.
    std::vector<std::string> kept(s.order.begin(), s.order.begin() + static_cast<long>(mark));
    for (size_t i = mark; i < s.order.size(); ++i) {
        auto it = s.cache.find(s.order[i]);
        // A key is listed twice when its file was built again after losing its root; the first
        // pass may have erased the entry already.
        if (it == s.cache.end()) continue;
        // Someone outside the library (Resources' cache, game code) holds it: keep it.
        if (it->second.handle.use_count() > 1) {
            kept.push_back(s.order[i]);
            continue;
        }
        Ref<GameObject> root = it->second.root;
        // Erased before the tree is destroyed, so the cache does not offer a dying prefab
        // meanwhile.
        s.cache.erase(it);
        if (GameObject* g = root.get()) DestroyImmediate(g);
    }
    s.order = std::move(kept);
}

}  // namespace

GameObject* PrefabLibrary::Acquire(const std::string& path, const FieldContext& where) {
    const std::string key = Locate(path, where);
    if (GameObject* g = Cached(key)) return g;
    bool loading = false;
    // The root is ignored even if it exists: copying a half-built tree would give an incomplete
    // instance.
    InProgress(key, &loading);
    if (loading) FailAt(where, "prefab cycle: " + CycleChain(key));
    return Build(key, where);
}

GameObject* PrefabLibrary::AcquireForField(const std::string& path, const FieldContext& where) {
    const std::string key = Locate(path, where);
    if (GameObject* g = Cached(key)) return g;
    bool loading = false;
    if (GameObject* g = InProgress(key, &loading)) return g;
    // Loading but still rootless, as when this file's root is an instance of a prefab whose field
    // names this file.
    if (loading) FailAt(where, "prefab cycle: " + CycleChain(key));
    return Build(key, where);
}

LoadResult<std::shared_ptr<GameObject>> PrefabLibrary::Load(const std::string& path) {
    using Result = LoadResult<std::shared_ptr<GameObject>>;
    // Nested prefabs that finished before a fault are dropped with it.
    Transaction tx;
    try {
        const FieldContext nowhere;
        Acquire(path, nowhere);
        tx.Commit();
        return Result::Success(S().cache.at(Locate(path, nowhere)).handle);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return Result::Failure(e.what());
    }
}

size_t PrefabLibrary::loadedCount() {
    size_t n = 0;
    for (const auto& [key, e] : S().cache) {
        (void)key;
        n += e.root ? 1 : 0;
    }
    return n;
}

void PrefabLibrary::UnloadUnused() { RollBack(0); }

PrefabLibrary::Transaction::Transaction() : mark_(S().order.size()) {}
PrefabLibrary::Transaction::~Transaction() {
    if (!committed_) RollBack(mark_);
}

Ref<GameObject> ReadPrefabRef(const Json& j, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) ctx.Fail("expected a prefab path");
    return Ref<GameObject>(PrefabLibrary::AcquireForField(j.get<std::string>(), ctx));
}

}  // namespace engine

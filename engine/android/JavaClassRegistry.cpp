/*
 * Keeps one process-wide table of class definitions behind a reader-writer lock, along with a
 * cache of super class chains derived from it. Lookups take the lock shared and hand out shared
 * pointers, so a definition in use outlives its replacement or removal. Changes to the table take
 * the lock exclusively, drop the cached chains and raise a generation number, which Chain uses to
 * notice a change made while it was walking without the lock.
 */
#include "engine/android/JavaClassRegistry.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unordered_map>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/CallRecorder.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using ClassMap = std::unordered_map<std::string, std::shared_ptr<const JavaClassDef>>;

std::string Normalize(std::string name) {
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

// Every Java object answers these; stand-ins may override them in their own class.
JavaClassDef ObjectClass() {
    JavaClassDef c("java.lang.Object");
    c.Method("toString", [](JavaObject& self) { return self.ToJavaString(); });
    // The cast also sets the Java signature: the return type is read from the lambda, so this
    // declares an int.
    c.Method("hashCode", [](JavaObject& self) { return static_cast<int32_t>(self.javaId()); });
    // Equality is identity: null, a primitive or another instance gives false.
    c.Method("equals", [](JavaObject& self, JavaValue other) {
        return other.kind() == JavaValue::Kind::Object && other.asObject().get() == &self;
    });
    return c;
}

void AddBuiltIns(ClassMap& m) {
    std::vector<JavaClassDef> defs;
    defs.push_back(ObjectClass());
    defs.emplace_back("java.lang.CharSequence");
    defs.emplace_back("java.lang.Comparable");
    defs.push_back(JavaClassDef("java.lang.String")
                       .Implements("java.lang.CharSequence")
                       .Implements("java.lang.Comparable"));
    defs.emplace_back("java.lang.Number");
    // Extending Number lets an Integer match a Number parameter, since IsAssignable follows the
    // super class.
    for (const char* box :
         {"java.lang.Integer", "java.lang.Long", "java.lang.Float", "java.lang.Double"})
        defs.push_back(JavaClassDef(box).Extends("java.lang.Number"));
    defs.emplace_back("java.lang.Boolean");
    defs.emplace_back("java.lang.Runnable");
    for (auto& d : defs) {
        const std::string name = d.name();
        m[name] = std::make_shared<const JavaClassDef>(std::move(d));
    }
}

struct Registry {
    std::shared_mutex mutex;
    ClassMap classes;
    // The chains asked for since the classes last changed; `generation` counts the changes, so
    // that a chain built while a class was replaced is not kept.
    std::unordered_map<std::string, std::shared_ptr<const JavaClassRegistry::ClassChain>> chains;
    long generation = 0;
    Registry() { AddBuiltIns(classes); }

    // Under the unique lock.
    void Changed() {
        chains.clear();
        ++generation;
    }
};

Registry& R() {
    static Registry r;
    static std::once_flag once;
    // Runs on first use only, so the reset hook is added once however often R() is called.
    std::call_once(once, [] {
        OnReset([] {
            JavaClassRegistry::Reset();
            CallRecorder::Reset();
        });
    });
    return r;
}

}  // namespace

void JavaClassRegistry::Register(JavaClassDef def) {
    auto& r = R();
    std::unique_lock lock(r.mutex);
    // Copied before the definition is moved from on the next line.
    const std::string name = def.name();
    r.classes[name] = std::make_shared<const JavaClassDef>(std::move(def));
    r.Changed();
}

bool JavaClassRegistry::Unregister(const std::string& name) {
    auto& r = R();
    std::unique_lock lock(r.mutex);
    r.Changed();
    return r.classes.erase(Normalize(name)) > 0;
}

bool JavaClassRegistry::Has(const std::string& name) { return Find(name) != nullptr; }

std::shared_ptr<const JavaClassDef> JavaClassRegistry::Find(const std::string& name) {
    auto& r = R();
    std::shared_lock lock(r.mutex);
    // Names with dots, the usual form, are looked up as they are, without a copy.
    auto it = name.find('/') == std::string::npos ? r.classes.find(name)
                                                  : r.classes.find(Normalize(name));
    return it == r.classes.end() ? nullptr : it->second;
}

std::shared_ptr<const JavaClassRegistry::ClassChain> JavaClassRegistry::Chain(
    const std::string& className) {
    auto& r = R();
    long generation = 0;
    {
        std::shared_lock lock(r.mutex);
        if (auto it = r.chains.find(className); it != r.chains.end()) return it->second;
        // Read under the same lock as the cache miss, so any later change shows up as a different
        // number.
        generation = r.generation;
    }
    auto chain = std::make_shared<ClassChain>();
    // Points into a definition that the chain itself keeps alive, so the name stays valid as the
    // vector grows. Find takes the lock itself, which is why the block above has released it.
    const std::string* name = &className;
    bool sawObject = false;
    // The limit stops a loop of super classes: A extending B extending A ends after 64 entries.
    while (!name->empty() && chain->size() < 64) {
        auto def = Find(*name);
        if (!def) break;
        sawObject = sawObject || def->name() == "java.lang.Object";
        chain->push_back(def);
        name = &chain->back()->superClass();
    }
    // A name that is not registered stops the walk, so an unknown class yields a chain of Object
    // alone.
    if (!sawObject) chain->push_back(Find("java.lang.Object"));
    std::unique_lock lock(r.mutex);
    // If the generation was 4 at the miss and a Register made it 5, the chain is returned but not
    // cached. If another thread stored the same chain first, emplace leaves that one in place.
    if (r.generation == generation) r.chains.emplace(className, chain);
    return chain;
}

std::shared_ptr<const JavaClassDef> JavaClassRegistry::Require(const std::string& name) {
    auto def = Find(name);
    if (!def) throw AndroidJavaException("java.lang.ClassNotFoundException", name);
    return def;
}

// Searches breadth first through interfaces and super classes. A parent's name is compared before
// it is looked up, so `to` may be an interface that is not registered.
bool JavaClassRegistry::IsAssignable(const std::string& from, const std::string& to) {
    if (from == to || to == "java.lang.Object") return true;
    std::set<std::string> seen{from};
    std::deque<std::string> open{from};
    while (!open.empty()) {
        const auto def = Find(open.front());
        open.pop_front();
        if (!def) continue;
        std::vector<std::string> parents = def->interfaces();
        if (!def->superClass().empty()) parents.push_back(def->superClass());
        for (auto& p : parents) {
            if (p == to) return true;
            // Each name is queued once, which ends the search even when the parents form a cycle
            // or share an ancestor.
            if (seen.insert(p).second) open.push_back(std::move(p));
        }
    }
    return false;
}

std::vector<std::string> JavaClassRegistry::ClassNames() {
    auto& r = R();
    std::shared_lock lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& [name, def] : r.classes)
        names.push_back(name);
    // The map has no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void JavaClassRegistry::Reset() {
    auto& r = R();
    std::unique_lock lock(r.mutex);
    r.classes.clear();
    AddBuiltIns(r.classes);
    // The generation goes up rather than back to zero, so a chain begun before the reset is not
    // cached.
    r.Changed();
}

}  // namespace engine

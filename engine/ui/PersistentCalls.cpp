/*
 * Binds events in scene data to C++ methods by a pair of names, type and method. Registration
 * fills one process-wide table; ReadCall checks a call against it while loading and queues the
 * search for the target object; InvokePersistent looks the method up again when the event fires.
 * Methods must therefore be registered before the scenes that name them are read.
 */
#include "engine/ui/PersistentCalls.h"

#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
using Key = std::pair<std::string, std::string>;

// Built on first use, so modules may register during static initialisation in any order.
std::map<Key, PersistentCalls::Invoker>& Registry() {
    static std::map<Key, PersistentCalls::Invoker> r = [] {
        std::map<Key, PersistentCalls::Invoker> m;
        m[{"GameObject", "SetActive"}] = [](Object& o, const Json& a) {
            // An object of another type is ignored, and an argument that is missing or not a
            // boolean counts as false.
            if (auto* go = dynamic_cast<GameObject*>(&o))
                go->SetActive(a.is_boolean() && a.get<bool>());
        };
        return m;
    }();
    return r;
}
}  // namespace

void PersistentCalls::RegisterInvoker(const std::string& type, const std::string& method,
                                      Invoker fn) {
    // Registering the same pair again replaces the earlier invoker.
    Registry()[{type, method}] = std::move(fn);
}

// The pointer stays valid while other methods are registered, because map entries do not move.
const PersistentCalls::Invoker* PersistentCalls::Find(const std::string& type,
                                                      const std::string& method) {
    auto& r = Registry();
    auto it = r.find({type, method});
    return it == r.end() ? nullptr : &it->second;
}

void PersistentCalls::ReadCall(const Json& j, PersistentCall& call, FieldContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a call {target, type, method}");
    if (!j.contains("target") || !j["target"].is_string() || !j.contains("method") ||
        !j["method"].is_string())
        ctx.Fail("a call needs a \"target\" path and a \"method\"");
    call.targetType = j.value("type", std::string("GameObject"));
    call.method = j["method"].get<std::string>();
    call.argument = j.contains("arg") ? j["arg"] : Json();
    call.dynamic = j.value("dynamic", false);
    if (!Find(call.targetType, call.method))
        ctx.Fail("no method \"" + call.method + "\" registered for \"" + call.targetType + "\"");
    const std::string path = j["target"].get<std::string>();
    // The queued step writes through this pointer, so the call must keep its address until then.
    // The event's reader sizes its list once, before reading the first call, for that reason.
    PersistentCall* target = &call;
    // The step keeps its own context for resolving and reporting errors. Emptying the copied queue
    // stops each step from carrying copies of all those queued before it.
    FieldContext where = ctx;
    where.deferred.clear();
    ctx.deferred.push_back([target, path, where] {
        Object* o = where.resolve ? where.resolve(path, typeid(GameObject)) : nullptr;
        auto* go = dynamic_cast<GameObject*>(o);
        if (!go) where.Fail("no object at path \"" + path + "\"");
        if (target->targetType == "GameObject") {
            target->target = Ref<Object>(go);
            return;
        }
        // The path leads to an object; for any other type the target is its first component with
        // that type name.
        for (const auto& c : go->components()) {
            if (target->targetType == c->TypeName()) {
                target->target = Ref<Object>(c.get());
                return;
            }
        }
        where.Fail("no " + target->targetType + " on \"" + path + "\"");
    });
}

namespace detail {
void InvokePersistent(const PersistentCall& call, const Json& eventArgument) {
    Object* target = call.target.get();
    if (!target) return;  // its object was destroyed: the call is void, as a dead listener
    const PersistentCalls::Invoker* fn = PersistentCalls::Find(call.targetType, call.method);
    if (!fn) {
        Debug::LogError("No method " + call.method + " registered for " + call.targetType);
        return;
    }
    (*fn)(*target, call.dynamic ? eventArgument : call.argument);
}
}  // namespace detail

}  // namespace engine

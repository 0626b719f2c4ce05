/*
 * Holds the event bus's listener table, with one entry per event type, and builds the signature
 * names and error texts that go with it. Lookup, creation and removal of entries share the single
 * table behind messageTable(), keyed by the event type's number. The Log functions only report;
 * they neither throw on purpose nor change the table.
 */
#include "game/framework/EventMgr.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Quorl_Framework {
namespace {

std::string Demangle(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. The text is copied here because the
    // buffer is freed next; it comes from malloc, so it needs free, which also accepts null.
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

}  // namespace

EventMgr::MessageTable& EventMgr::messageTable() {
    // Never destroyed: components may still unsubscribe while statics are torn down at exit.
    static MessageTable* table = [] {
        auto* t = new MessageTable();
        // A reset empties the table but keeps the object, so references to the table stay valid
        // while pointers to its entries do not.
        engine::OnReset([t] { t->clear(); });
        return t;
    }();
    return *table;
}

// Looks up without creating an entry. The returned pointer is valid only until that entry is
// erased.
EventMgr::ListPtr* EventMgr::FindEntry(EventType type) {
    auto& table = messageTable();
    const auto it = table.find(static_cast<int32_t>(type));
    return it == table.end() ? nullptr : &it->second;
}

EventMgr::ListPtr& EventMgr::MakeEntry(EventType type) {
    // operator[] adds a default entry when the type has none yet, unlike FindEntry.
    return messageTable()[static_cast<int32_t>(type)];
}

void EventMgr::EraseEntry(EventType type) { messageTable().erase(static_cast<int32_t>(type)); }

void EventMgr::RemoveAllListener(EventType type) {
    if (!FindEntry(type)) {
        LogUnknownEvent(type);
        return;
    }
    // Drops the entry itself, so a second call for the same type takes the error path above.
    EraseEntry(type);
}

// typeid ignores references and top-level const and volatile, so `quals` carries them separately:
// std::string with kConst and kLvalueRef gives "const std::string&".
std::string EventMgr::ArgTypeName(const std::type_info& type, unsigned quals) {
    std::string name = type == typeid(std::string) ? "std::string" : Demangle(type);
    if (quals & kVolatile) name = "volatile " + name;
    if (quals & kConst) name = "const " + name;
    if (quals & kLvalueRef) name += "&";
    if (quals & kRvalueRef) name += "&&";
    return name;
}

// {"int", "bool"} gives "Act<int, bool>", and no arguments give "Act<>".
std::string EventMgr::JoinSignature(const std::vector<std::string>& argNames) {
    std::string out = "Act<";
    for (size_t i = 0; i < argNames.size(); ++i) {
        if (i) out += ", ";
        out += argNames[i];
    }
    return out + ">";
}

void EventMgr::LogAddMismatch(EventType type, const std::string& current,
                              const std::string& added) {
    engine::Debug::LogError(
        fmt::format("Attempting to add listener with inconsistent signature for event type {0}. "
                    "Current listeners have type {1} and listener being added has type {2}",
                    ToString(type), current, added));
}

void EventMgr::LogRemoveMismatch(EventType type, const std::string& current,
                                 const std::string& removed) {
    engine::Debug::LogError(
        fmt::format("Attempting to remove listener with inconsistent signature for event type {0}. "
                    "Current listeners have type {1} and listener being removed has type {2}",
                    ToString(type), current, removed));
}

void EventMgr::LogUnknownEvent(EventType type) {
    engine::Debug::LogError(fmt::format(
        "Attempting to remove listener for type \"{0}\" but Messenger doesn't know about this "
        "event type.",
        ToString(type)));
}

void EventMgr::LogEmptyList(EventType type) {
    engine::Debug::LogError(fmt::format(
        "Attempting to remove listener with for event type \"{0}\" but current listener is null.",
        ToString(type)));
}

void EventMgr::LogNoSuchEvent(EventType type) {
    engine::Debug::LogError(fmt::format("no such event type {0}", ToString(type)));
}

// `what` may be null, for a failure that carries no text.
void EventMgr::LogListenerFailure(EventType type, const char* what) {
    engine::Debug::LogError(fmt::format("A listener of event type {0} failed: {1}", ToString(type),
                                        what ? what : "unknown exception"));
}

}  // namespace Quorl_Framework

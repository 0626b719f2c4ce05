/*
 * Keeps a Java Bundle as a list of key and value pairs and exposes it to the game through the
 * bridge. Put, Find and Remove do the work on the list, and the registered methods are thin layers
 * over them that add Java's typing, defaults and null checks. Lookups walk the list from the
 * front, which keeps the put order readable.
 */
#include "plugins/android/Bundle.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/android/JavaClassRegistry.h"

namespace plugins::android {

using engine::JavaValue;
using Kind = JavaValue::Kind;

// A known key is overwritten where it stands, so each key occurs once and keeps its first place:
// putting a=1, b=2, a=3 leaves a=3, b=2.
void Bundle::Put(const std::string& key, JavaValue value) {
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

// The pointer leads into the entry list. Adding, removing or clearing entries can leave it
// dangling, so copy the value before changing the bundle.
const JavaValue* Bundle::Find(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool Bundle::Remove(const std::string& key) {
    return std::erase_if(entries_, [&](const Entry& e) { return e.first == key; }) > 0;
}

std::string Bundle::ToJavaString() const {
    std::string s = "Bundle[{";
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i) s += ", ";
        s += entries_[i].first + "=" + entries_[i].second.ToJavaString();
    }
    return s + "}]";
}

namespace {

using BundlePtr = std::shared_ptr<Bundle>;

// Turns a null bundle passed by the game into the Java exception it would meet on a phone, before
// the pointer is dereferenced.
const Bundle& NotNull(const BundlePtr& b) {
    if (!b)
        throw engine::AndroidJavaException("java.lang.NullPointerException",
                                           "Attempt to read from a null android.os.Bundle");
    return *b;
}

// The value under `key` when it is of `kind`, else the default.
JavaValue Typed(const Bundle& b, const std::string& key, Kind kind, JavaValue fallback) {
    // The kind must match exactly and nothing is converted: an Int 5 read through getLong gives
    // the fallback.
    const JavaValue* v = b.Find(key);
    return v && v->kind() == kind ? *v : fallback;
}

// Adds a putter and two getters per type; the suffix "Int" gives putInt, getInt(key) and
// getInt(key, fallback). T and kind must describe the same Java type, or the getters would answer
// the default even for values their own putter stored.
template <class T>
void AddTyped(engine::JavaClassDef& c, const std::string& suffix, Kind kind, T zero) {
    c.Method("put" + suffix, [](Bundle& b, std::string key, T v) { b.Put(key, v); });
    c.Method("get" + suffix, [kind, zero](Bundle& b, std::string key) {
        return engine::JavaConvert<T>::From(Typed(b, key, kind, zero));
    });
    c.Method("get" + suffix, [kind](Bundle& b, std::string key, T fallback) {
        return engine::JavaConvert<T>::From(Typed(b, key, kind, fallback));
    });
}

}  // namespace

void RegisterBundleClass() {
    engine::JavaClassDef c(Bundle::kJavaClass);
    c.Constructor([] { return std::make_shared<Bundle>(); });
    // Entries go over in order through Put, so later puts on either bundle leave the other's list
    // alone.
    c.Constructor([](BundlePtr other) {
        auto copy = std::make_shared<Bundle>();
        for (const auto& [k, v] : NotNull(other).entries())
            copy->Put(k, v);
        return copy;
    });
    AddTyped<int32_t>(c, "Int", Kind::Int, 0);
    AddTyped<int64_t>(c, "Long", Kind::Long, int64_t{0});
    AddTyped<float>(c, "Float", Kind::Float, 0.0f);
    AddTyped<double>(c, "Double", Kind::Double, 0.0);
    AddTyped<bool>(c, "Boolean", Kind::Boolean, false);
    // A null string is still stored under its key, so containsKey answers true for it afterwards.
    c.Method("putString",
             [](Bundle& b, std::string key, std::optional<std::string> v) { b.Put(key, v); });
    c.Method("getString", [](Bundle& b, std::string key) {
        return Typed(b, key, Kind::String, nullptr).asOptionalString();
    });
    c.Method("getString", [](Bundle& b, std::string key, std::optional<std::string> fallback) {
        const JavaValue* v = b.Find(key);
        // Android answers the default for a missing key or a null value alike.
        return v && v->kind() == Kind::String ? v->asOptionalString() : fallback;
    });
    // A missing key and a stored null both come back as null here; containsKey tells them apart.
    c.Method("get", [](Bundle& b, std::string key) {
        const JavaValue* v = b.Find(key);
        return v ? *v : JavaValue();
    });
    c.Method("containsKey", [](Bundle& b, std::string key) { return b.Find(key) != nullptr; });
    c.Method("remove", [](Bundle& b, std::string key) { b.Remove(key); });
    c.Method("size", [](Bundle& b) { return static_cast<int32_t>(b.entries().size()); });
    c.Method("isEmpty", [](Bundle& b) { return b.entries().empty(); });
    c.Method("clear", [](Bundle& b) { b.Clear(); });
    // The null check comes first, then a bundle put into itself returns early, as the loop would
    // write to the list it is walking. Keys already here keep their place and new ones go to the
    // end: {a=1} with {b=2, a=3} put in becomes {a=3, b=2}.
    c.Method("putAll", [](Bundle& b, BundlePtr other) {
        if (&NotNull(other) == &b) return;
        for (const auto& [k, v] : other->entries())
            b.Put(k, v);
    });
    engine::JavaClassRegistry::Register(std::move(c));
}

}  // namespace plugins::android

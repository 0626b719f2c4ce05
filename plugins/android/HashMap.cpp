/*
 * Backs java.util.HashMap with a plain list of pairs searched from the front, using JavaValue's
 * equality instead of hash codes. Put and Remove hand the previous value back, as Java's do, and
 * the registered methods pass it on to the game. Iteration and printing follow the list.
 */
#include "plugins/android/HashMap.h"

#include <memory>

#include "engine/android/JavaClassRegistry.h"

namespace plugins::android {

using engine::JavaValue;

// Putting a known key swaps the value in place and keeps the first key and its position. The first
// put of a returns null, and a second one returns the value it replaced.
JavaValue HashMap::Put(JavaValue key, JavaValue value) {
    for (auto& e : entries_) {
        if (e.first == key) return std::exchange(e.second, std::move(value));
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return {};
}

// The pointer is good only until the map next changes, since a put may move the list and a remove
// shifts it.
const JavaValue* HashMap::Find(const JavaValue& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

JavaValue HashMap::Remove(const JavaValue& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // The value is moved out first because erase destroys the pair. The loop ends here
            // too, as erase makes the iterator invalid; keys are unique, so there is no second
            // match to look for.
            JavaValue old = std::move(it->second);
            entries_.erase(it);
            return old;
        }
    }
    return {};
}

std::string HashMap::ToJavaString() const {
    std::string s = "{";
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i) s += ", ";
        s += entries_[i].first.ToJavaString() + "=" + entries_[i].second.ToJavaString();
    }
    return s + "}";
}

void RegisterHashMapClass() {
    // Registered by name alone, without methods, so that HashMap can name it as its interface.
    engine::JavaClassRegistry::Register(engine::JavaClassDef("java.util.Map"));
    engine::JavaClassDef c(HashMap::kJavaClass);
    c.Implements("java.util.Map");
    c.Constructor([] { return std::make_shared<HashMap>(); });
    // The capacity only matters when it is negative, where Java raises this exception. Otherwise
    // it is dropped, since the list grows as needed.
    c.Constructor([](int32_t capacity) {
        if (capacity < 0)
            throw engine::AndroidJavaException(
                "java.lang.IllegalArgumentException",
                "Illegal initial capacity: " + std::to_string(capacity));
        return std::make_shared<HashMap>();
    });
    c.Method("put", [](HashMap& m, JavaValue key, JavaValue value) { return m.Put(key, value); });
    // Null can mean a missing key or a stored null, and containsKey separates the two.
    c.Method("get", [](HashMap& m, JavaValue key) {
        const JavaValue* v = m.Find(key);
        return v ? *v : JavaValue();
    });
    c.Method("containsKey", [](HashMap& m, JavaValue key) { return m.Find(key) != nullptr; });
    // Compares values with the same equality Put uses for keys.
    c.Method("containsValue", [](HashMap& m, JavaValue value) {
        for (const auto& e : m.entries())
            if (e.second == value) return true;
        return false;
    });
    c.Method("remove", [](HashMap& m, JavaValue key) { return m.Remove(key); });
    // Java's size is an int, so the count is narrowed to the type the bridge hands over.
    c.Method("size", [](HashMap& m) { return static_cast<int32_t>(m.entries().size()); });
    c.Method("isEmpty", [](HashMap& m) { return m.entries().empty(); });
    c.Method("clear", [](HashMap& m) { m.Clear(); });
    engine::JavaClassRegistry::Register(std::move(c));
}

}  // namespace plugins::android

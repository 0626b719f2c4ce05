#pragma once
// java.util.HashMap with keys compared as Java's equals compares them: strings by text, boxed
// numbers by type and value (an Integer 1 is not a Long 1), objects by identity. Entries keep
// the order of their first put, so tests read them in the order the game wrote them.
#include <utility>
#include <vector>

#include "engine/android/JavaObject.h"
#include "engine/android/JavaValue.h"

namespace plugins::android {

class HashMap : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "java.util.HashMap";
    using Entry = std::pair<engine::JavaValue, engine::JavaValue>;

    HashMap() : JavaObject(kJavaClass) {}

    // Returns the previous value, or null.
    engine::JavaValue Put(engine::JavaValue key, engine::JavaValue value);
    // Null when the key is not there.
    const engine::JavaValue* Find(const engine::JavaValue& key) const;
    engine::JavaValue Remove(const engine::JavaValue& key);
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // "{a=1, b=2}"
    std::string ToJavaString() const override;

  private:
    std::vector<Entry> entries_;
};

void RegisterHashMapClass();

}  // namespace plugins::android

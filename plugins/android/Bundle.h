#pragma once
// android.os.Bundle: typed values by string key. A getter of another type than the value's
// answers its default, as Android's does (it only logs the mismatch). Entries keep the order in
// which keys were first put, so tests can read them in the order the game wrote them.
#include <string>
#include <utility>
#include <vector>

#include "engine/android/JavaObject.h"
#include "engine/android/JavaValue.h"

namespace plugins::android {

class Bundle : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.os.Bundle";
    using Entry = std::pair<std::string, engine::JavaValue>;

    Bundle() : JavaObject(kJavaClass) {}

    void Put(const std::string& key, engine::JavaValue value);
    // Null when the key is not there.
    const engine::JavaValue* Find(const std::string& key) const;
    bool Remove(const std::string& key);
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // "Bundle[{name_s=Play, position_x_l=3}]"
    std::string ToJavaString() const override;

  private:
    std::vector<Entry> entries_;
};

void RegisterBundleClass();

}  // namespace plugins::android

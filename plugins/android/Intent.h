#pragma once
// android.content.Intent: an action, an optional data address, categories, an optional target
// package, flags and string extras; enough for the view intents the game sends to the store.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/android/JavaObject.h"
#include "engine/android/JavaValue.h"
#include "plugins/android/Uri.h"

namespace plugins::android {

class Intent : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.content.Intent";
    static constexpr const char* kActionView = "android.intent.action.VIEW";
    static constexpr const char* kCategoryBrowsable = "android.intent.category.BROWSABLE";
    static constexpr const char* kCategoryDefault = "android.intent.category.DEFAULT";

    Intent() : JavaObject(kJavaClass) {}

    std::string action;
    std::shared_ptr<Uri> data;
    std::vector<std::string> categories;
    std::string package;  // empty: any app may handle it
    int32_t flags = 0;
    std::vector<std::pair<std::string, engine::JavaValue>> extras;

    // "Intent { act=android.intent.action.VIEW cat=[...] dat=market://... pkg=... }"
    std::string ToJavaString() const override;
};

void RegisterIntentClass();

}  // namespace plugins::android

/*
 * Builds intents for the game and answers questions about them. The setters change the intent and
 * return the same object, so calls can be chained as in Java. Inside, an empty action or package
 * means none is set, and the registered methods translate that to and from Java's null. Resolving
 * goes to AndroidDevice, which matches the intent against the installed apps.
 */
#include "plugins/android/Intent.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/android/JavaClassRegistry.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/PackageManager.h"

namespace plugins::android {

using engine::JavaValue;

// Parts that are not set are left out: an intent with nothing set prints as "Intent { }", and one
// with only the flag 0x10000000 as "Intent { flg=0x10000000 }". The text also ends up in the
// message when no activity is found.
std::string Intent::ToJavaString() const {
    std::string s = "Intent {";
    if (!action.empty()) s += " act=" + action;
    if (!categories.empty()) {
        s += " cat=[";
        for (size_t i = 0; i < categories.size(); ++i)
            s += (i ? "," : "") + categories[i];
        s += "]";
    }
    if (data) s += " dat=" + data->text();
    if (!package.empty()) s += " pkg=" + package;
    if (flags) s += " flg=0x" + fmt::format("{:x}", flags);
    return s + " }";
}

namespace {

using IntentPtr = std::shared_ptr<Intent>;

// Gives the shared pointer that already owns this intent, not a copy. The intent must be held by a
// shared_ptr, as those from the constructors below are; shared_from_this throws otherwise.
IntentPtr Self(Intent& i) { return std::static_pointer_cast<Intent>(i.shared_from_this()); }

template <class T>
void AddExtra(engine::JavaClassDef& c) {
    c.Method("putExtra", [](Intent& i, std::string key, T value) {
        // An earlier extra of the same key is removed and the new one goes to the end, so a key
        // occurs once. Unlike in Bundle, the order changes: a, b, then a again gives b, a.
        std::erase_if(i.extras, [&](const auto& e) { return e.first == key; });
        i.extras.emplace_back(key, JavaValue(value));
        return Self(i);
    });
}

}  // namespace

void RegisterIntentClass() {
    engine::JavaClassDef c(Intent::kJavaClass);
    c.Constructor([] { return std::make_shared<Intent>(); });
    // A null action is allowed and becomes the empty text, which getAction turns back into null.
    c.Constructor([](std::optional<std::string> action) {
        auto i = std::make_shared<Intent>();
        i->action = action.value_or("");
        return i;
    });
    c.Constructor([](std::optional<std::string> action, std::shared_ptr<Uri> data) {
        auto i = std::make_shared<Intent>();
        i->action = action.value_or("");
        i->data = std::move(data);
        return i;
    });
    c.Method("setAction", [](Intent& i, std::optional<std::string> action) {
        i.action = action.value_or("");
        return Self(i);
    });
    c.Method("getAction", [](Intent& i) {
        return i.action.empty() ? std::nullopt : std::optional<std::string>(i.action);
    });
    // The Uri is shared, not copied, and null takes the data away.
    c.Method("setData", [](Intent& i, std::shared_ptr<Uri> data) {
        i.data = std::move(data);
        return Self(i);
    });
    c.Method("getData", [](Intent& i) { return i.data; });
    // Categories behave as a set: adding one twice keeps a single entry, in the order of the first
    // adds.
    c.Method("addCategory", [](Intent& i, std::string category) {
        if (std::find(i.categories.begin(), i.categories.end(), category) == i.categories.end())
            i.categories.push_back(category);
        return Self(i);
    });
    c.Method("hasCategory", [](Intent& i, std::string category) {
        return std::find(i.categories.begin(), i.categories.end(), category) != i.categories.end();
    });
    // Null lifts the limit to one package, so any installed app may match again.
    c.Method("setPackage", [](Intent& i, std::optional<std::string> package) {
        i.package = package.value_or("");
        return Self(i);
    });
    c.Method("getPackage", [](Intent& i) {
        return i.package.empty() ? std::nullopt : std::optional<std::string>(i.package);
    });
    // Adds bits to those already set, whereas setFlags replaces them: from 0x1, adding 0x10 gives
    // 0x11 and setting 0x10 gives 0x10.
    c.Method("addFlags", [](Intent& i, int32_t flags) {
        i.flags |= flags;
        return Self(i);
    });
    c.Method("setFlags", [](Intent& i, int32_t flags) {
        i.flags = flags;
        return Self(i);
    });
    c.Method("getFlags", [](Intent& i) { return i.flags; });
    // One overload for each value type, all under the name putExtra, sharing a single list of
    // extras.
    AddExtra<std::optional<std::string>>(c);
    AddExtra<int32_t>(c);
    AddExtra<int64_t>(c);
    AddExtra<bool>(c);
    // An extra of another type counts as missing: a key holding the int 3 gives null, not "3".
    c.Method("getStringExtra", [](Intent& i, std::string key) -> std::optional<std::string> {
        for (const auto& [k, v] : i.extras)
            if (k == key && v.kind() == JavaValue::Kind::String) return v.asString();
        return std::nullopt;
    });
    // Asks the same Resolve as startActivity, so a component here means that starting the
    // unchanged intent finds a handler while the device stays as it is. The package manager
    // argument is not used, because the installed apps are kept in the device.
    c.Method("resolveActivity", [](Intent& i, std::shared_ptr<PackageManager>) {
        const auto found = AndroidDevice::Get().Resolve(i);
        return found ? std::make_shared<ComponentName>(found->first, found->second) : nullptr;
    });
    // These come from the constants in Intent, so the text the game reads is the same one the C++
    // side uses.
    c.StaticField("ACTION_VIEW", JavaValue(Intent::kActionView), true);
    c.StaticField("CATEGORY_BROWSABLE", JavaValue(Intent::kCategoryBrowsable), true);
    c.StaticField("CATEGORY_DEFAULT", JavaValue(Intent::kCategoryDefault), true);
    c.StaticField("FLAG_ACTIVITY_NEW_TASK", JavaValue(0x10000000), true);
    engine::JavaClassRegistry::Register(std::move(c));
}

}  // namespace plugins::android

#include "game/promo/ClickHelper.h"

#include <utility>
#include <vector>

#include "engine/android/AndroidJavaClass.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/core/Log.h"

namespace GameCenter {

ClickType ClickHelper::TypeOf(const std::string& name) {
    const std::string head = name.substr(0, 4);
    if (head == "gc_1") return ClickType::GameCenter;
    if (head == "gc_2") return ClickType::TileCast;
    if (head == "gc_3") return ClickType::Splash;
    return ClickType::Unknown;
}

const char* ClickHelper::Name(ClickType type) {
    switch (type) {
        case ClickType::GameCenter:
            return "GameCenter";
        case ClickType::TileCast:
            return "TileCast";
        case ClickType::Splash:
            return "Splash";
        case ClickType::Unknown:
            break;
    }
    return "Unknown";
}

void ClickHelper::LogEvent(const std::string& name, const std::string& title,
                           const std::string& packageName, const std::string& gameLabel,
                           const std::string& if_gpstore, const std::string& installed_pkg) {
    LogEvent(TypeOf(name), name, title, packageName, gameLabel, if_gpstore, installed_pkg);
}

void ClickHelper::LogEvent(ClickType type, const std::string& name, const std::string& title,
                           const std::string& packageName, const std::string& gameLabel,
                           const std::string& if_gpstore, const std::string& installed_pkg) {
    const std::vector<std::pair<const char*, const std::string*>> fields = {
        {"game_label_s", &gameLabel},
        {"title_s", &title},
        {"target_pkg_name_s", &packageName},
        {"if_gpstore_s", &if_gpstore},
        {"installed_pkg_s", &installed_pkg}};
    try {
        engine::AndroidJavaObject bundle("android.os.Bundle");
        bundle.Call("putString", std::string("name_s"), name);
        bundle.Call("putString", std::string("type_s"), std::string(Name(type)));
        for (const auto& [key, value] : fields)
            if (!value->empty()) bundle.Call("putString", std::string(key), *value);
        engine::AndroidJavaClass(kLogClass).CallStatic("LogEvent", bundle);
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::Log(std::string("ClickHelper: ") + name + " not sent: " + e.what());
    }
}

void ClickHelper::RecordClickTime(const std::string& packageName, int promoteType) {
    try {
        engine::AndroidJavaClass(kLogClass).CallStatic("RecordClickTime", packageName, promoteType);
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::Log(std::string("ClickHelper: RecordClickTime failed: ") + e.what());
    }
}

}  // namespace GameCenter

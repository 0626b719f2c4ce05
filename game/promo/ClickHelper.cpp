/*
 * Turns an event name and its optional details into a table, converts that into a bundle and hands
 * it to a static method of the Java logging class. The shorter LogEvent works out the click type
 * from the name and passes everything to the longer one, which does the sending. Java exceptions
 * end here, as a warning for events and in silence for click times.
 */
#include "game/promo/ClickHelper.h"

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/core/Log.h"
#include "game/publisher/Hashtable.h"
#include "game/publisher/TarnwickBundleBuilder.h"

namespace GameCenter {

ClickType ClickHelper::TypeOf(const std::string& name) {
    // The first four characters decide, so "gc_10004" gives "gc_1" and GameCenter; a shorter name
    // is compared whole and ends up Unknown.
    const std::string head = name.substr(0, 4);
    if (head == "gc_1") return ClickType::GameCenter;
    if (head == "gc_2") return ClickType::TileCast;
    if (head == "gc_3") return ClickType::Splash;
    return ClickType::Unknown;
}

const char* ClickHelper::TypeName(ClickType type) {
    switch (type) {
        case ClickType::GameCenter:
            return "GameCenter";
        case ClickType::TileCast:
            return "TileCast";
        case ClickType::Splash:
            return "Splash";
        default:
            return "Unknown";
    }
}

void ClickHelper::LogEvent(const std::string& name, Text title, Text packageName, Text gameLabel,
                           Text if_gpstore, Text installed_pkg) {
    LogEvent(TypeOf(name), name, std::move(title), std::move(packageName), std::move(gameLabel),
             std::move(if_gpstore), std::move(installed_pkg));
}

void ClickHelper::LogEvent(ClickType type, const std::string& name, Text title, Text packageName,
                           Text gameLabel, Text if_gpstore, Text installed_pkg) {
    Hashtable table{{"name_s", name}, {"type_s", std::string(TypeName(type))}};
    auto put = [&table](const char* key, const Text& value) {
        // A value that is present but empty still goes in; only an absent one is left out.
        if (value) table.Set(key, *value);
    };
    put("game_label_s", gameLabel);
    put("title_s", title);
    put("target_pkg_name_s", packageName);
    put("if_gpstore_s", if_gpstore);
    put("installed_pkg_s", installed_pkg);
    try {
        // The class lookup stands inside the try too, so a missing class costs the event and
        // nothing more.
        engine::AndroidJavaClass log(kLogClass);
        log.CallStatic("LogEvent", TarnwickBundleBuilder::FromTable(table));
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning(std::string("ClickHelper: event ") + name +
                                  " dropped: " + e.what());
    }
}

void ClickHelper::RecordClickTime(const std::string& packageName, int promoteType) {
    try {
        engine::AndroidJavaClass(kLogClass).CallStatic("RecordClickTime", packageName, promoteType);
    } catch (const engine::AndroidJavaException&) {
        // The click record is a nicety of the library; nothing depends on it.
    }
}

}  // namespace GameCenter

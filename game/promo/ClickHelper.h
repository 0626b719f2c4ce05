#pragma once
// The cross-promotion analytics: each event is one android.os.Bundle of strings handed to
// "LogEvent" of the publisher's logging class ("org.tarnworks.recommend.cloudv5.ZunLogUtil").
// When the logging class is missing the events are dropped and the game goes on.
#include <string>

namespace GameCenter {

enum class ClickType { GameCenter, TileCast, Splash, Unknown };

class ClickHelper {
  public:
    static constexpr const char* kLogClass = "org.tarnworks.recommend.cloudv5.ZunLogUtil";

    // "gc_1..." GameCenter, "gc_2..." TileCast, "gc_3..." Splash, anything else Unknown.
    static ClickType TypeOf(const std::string& name);
    static const char* Name(ClickType type);

    // Empty values are left out of the bundle.
    static void LogEvent(const std::string& name, const std::string& title = "",
                         const std::string& packageName = "", const std::string& gameLabel = "",
                         const std::string& if_gpstore = "", const std::string& installed_pkg = "");
    static void LogEvent(ClickType type, const std::string& name, const std::string& title,
                         const std::string& packageName, const std::string& gameLabel,
                         const std::string& if_gpstore, const std::string& installed_pkg);
    // promoteType: 1 promotion video, 2 splash. Errors are swallowed.
    static void RecordClickTime(const std::string& packageName, int promoteType);
};

}  // namespace GameCenter

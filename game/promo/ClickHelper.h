#pragma once
// Promotion analytics: each event goes as one android.os.Bundle to the recommendation library's
// logging class, its click type told by the event name ("gc_1…" GameCenter, "gc_2…" TileCast,
// "gc_3…" Splash). Absent values stay out of the bundle. Without the logging class events are
// dropped and the game goes on.
#include <optional>
#include <string>

namespace GameCenter {

enum class ClickType { GameCenter, TileCast, Splash, Unknown };

class ClickHelper {
  public:
    static constexpr const char* kLogClass = "org.tarnworks.recommend.cloudv5.ZunLogUtil";
    using Text = std::optional<std::string>;

    static void LogEvent(const std::string& name, Text title = {}, Text packageName = {},
                         Text gameLabel = {}, Text if_gpstore = {}, Text installed_pkg = {});
    static void LogEvent(ClickType type, const std::string& name, Text title = {},
                         Text packageName = {}, Text gameLabel = {}, Text if_gpstore = {},
                         Text installed_pkg = {});
    // promoteType 1: promotion video, 2: splash. Errors are swallowed.
    static void RecordClickTime(const std::string& packageName, int promoteType);

    static ClickType TypeOf(const std::string& name);
    static const char* TypeName(ClickType type);
};

}  // namespace GameCenter

#pragma once
// Build settings (service addresses, application identifiers, keys): read from
// assets/settings.json, overridable from the command line (--set key=value) or the environment
// (GAPSHOT_SETTING_<KEY>, the key in upper case with dots as underscores). No key or address is a
// literal in the code.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
  public:
    // Loads assets/settings.json (under Application::assetsPath()). Returns false with a message
    // when the file exists but is not valid JSON.
    static bool Load(std::string* error = nullptr);
    // Dotted keys reach into objects: "ads.appKey".
    static std::optional<nlohmann::json> Get(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback = 0);
    static double GetDouble(const std::string& key, double fallback = 0.0);
    static bool GetBool(const std::string& key, bool fallback = false);
    // Every key the settings file gives a value, dotted, in the file's order of objects.
    static std::vector<std::string> Keys();
    // Overrides win over the file and the environment.
    static void Override(const std::string& key, const std::string& value);
    static void Reset();
};

}  // namespace engine

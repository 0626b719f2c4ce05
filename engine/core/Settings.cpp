/*
 * Answers dotted setting keys from three sources in order: overrides set in code, environment
 * variables, then the settings file, which is read when first needed. Get finds the JSON value,
 * and the typed getters convert it or return the caller's fallback when it is missing or
 * unsuitable. Override and environment texts go through the same parsing, so both can give typed
 * values.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
struct SettingsState {
    nlohmann::json file = nlohmann::json::object();
    std::map<std::string, std::string> overrides;
    bool loaded = false;
};
SettingsState& S() { return StateResetWithEngine<SettingsState>(); }

// Dots become underscores and letters upper case: "net.maxRate" gives the prefix plus NET_MAXRATE.
std::string EnvName(const std::string& key) {
    std::string n = "GAPSHOT_SETTING_";
    for (char c : key)
        n += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

// A text override reads as JSON when it parses (numbers, true/false), as a string otherwise.
nlohmann::json FromText(const std::string& text) {
    nlohmann::json j;
    std::string ignored;
    // Objects and arrays stay plain text: "12" gives a number, "[1]" the string "[1]".
    if (!JsonText::Parse(text, j, ignored) || j.is_object() || j.is_array()) return text;
    return j;
}
}  // namespace

bool Settings::Load(std::string* error) {
    auto& s = S();
    // Set before reading, so a missing or invalid file is not read again on every lookup.
    s.loaded = true;
    auto text = Resources::LoadText("settings");
    if (!text) {
        // No file counts as success with no settings, whereas an invalid one leaves the earlier
        // contents in place.
        s.file = nlohmann::json::object();
        return true;
    }
    nlohmann::json j;
    std::string why;
    if (!JsonText::Parse(*text, j, why) || !j.is_object()) {
        const std::string msg =
            "assets/settings.json is not a valid JSON object" + (why.empty() ? "" : ": " + why);
        Debug::LogError(msg);
        if (error) *error = msg;
        return false;
    }
    s.file = std::move(j);
    return true;
}

std::optional<nlohmann::json> Settings::Get(const std::string& key) {
    auto& s = S();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return FromText(it->second);
    if (const char* env = std::getenv(EnvName(key).c_str())) return FromText(env);
    if (!s.loaded) Load();
    // Descends one object per dotted part: "a.b" finds "a" in the root, then "b" inside it. A
    // missing part, or a non-object with parts still to go, gives nothing.
    const nlohmann::json* cur = &s.file;
    size_t start = 0;
    while (true) {
        const size_t dot = key.find('.', start);
        const std::string part =
            key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!cur->is_object()) return std::nullopt;
        auto it = cur->find(part);
        if (it == cur->end()) return std::nullopt;
        cur = &*it;
        if (dot == std::string::npos) return *cur;
        start = dot + 1;
    }
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    auto v = Get(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    return JsonText::Dump(*v);
}

int Settings::GetInt(const std::string& key, int fallback) {
    auto v = Get(key);
    // Only a number that fits: 1e300 or 3000000000 is no int and keeps the fallback.
    if (!v || !v->is_number()) return fallback;
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // The cast drops the fraction, so the bounds are one wider than int: 2147483647.5 still
        // fits as 2147483647. NaN fails the comparisons and gives the fallback.
        return d > INT_MIN - 1.0 && d < INT_MAX + 1.0 ? static_cast<int>(d) : fallback;
    }
    // Tested before the signed read below, where a value above the int64_t range would turn
    // negative.
    if (v->is_number_unsigned())
        return v->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX) ? v->get<int>()
                                                                              : fallback;
    const auto wide = v->get<std::int64_t>();
    return wide >= INT_MIN && wide <= INT_MAX ? static_cast<int>(wide) : fallback;
}

double Settings::GetDouble(const std::string& key, double fallback) {
    auto v = Get(key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    auto v = Get(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    return fallback;
}

std::vector<std::string> Settings::Keys() {
    auto& s = S();
    if (!s.loaded) Load();
    std::vector<std::string> keys;
    // Breadth first over a work list: the file's depth never reaches the call stack.
    std::vector<std::pair<std::string, const nlohmann::json*>> todo{{"", &s.file}};
    for (size_t i = 0; i < todo.size(); ++i) {
        // Copied, not referenced: adding to the list below may move its elements.
        const auto [prefix, node] = todo[i];
        for (const auto& [name, value] : node->items()) {
            std::string key = prefix.empty() ? name : prefix + "." + name;
            // A file of {"a":1,"b":{"c":2}} lists "a", then "b.c"; an empty object adds no key.
            if (value.is_object())
                todo.emplace_back(std::move(key), &value);
            else
                keys.push_back(std::move(key));
        }
    }
    return keys;
}

void Settings::Override(const std::string& key, const std::string& value) {
    S().overrides[key] = value;
}

// Drops overrides and file contents alike; the next lookup that needs the file reads it again.
void Settings::Reset() { S() = SettingsState{}; }

}  // namespace engine

/*
 * Holds one table of typed values behind a mutex and mirrors it to a JSON file. Reads, changes and
 * Save go through With, which installs the engine hooks, loads the file on first use, runs the
 * operation under the lock and logs collected errors afterwards. Changes only mark the table
 * dirty; SaveLocked writes it out, called by Save or by the frame hook AutoSave. A reset forgets
 * the table and its flags, so the next access reads the file again.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
using Table = std::map<std::string, Value>;

constexpr const char* kFileName = "prefs.json";
// These are the section names in the file and the group names that Parse and ReadValue compare
// against; renaming one makes existing files fail with an unknown section.
constexpr const char* kInts = "int";
constexpr const char* kFloats = "float";
constexpr const char* kStrings = "string";

// `mutex` guards the other fields; functions that take a State& expect the caller to hold it.
struct State {
    std::mutex mutex;
    bool loaded = false;
    // Set by a change to `values`, cleared by a successful write or a reset; a failed write leaves
    // it set.
    bool dirty = false;
    // The last write failed: the frame hook waits for a new change (or an explicit Save) before
    // trying again, so a full disk is not retried and logged every frame.
    bool writeFailed = false;
    // The file on disk could not be read or moved aside: never overwrite it this run.
    bool memoryOnly = false;
    Table values;
    // Logged after the lock is released, so a log sink may use the preferences.
    std::vector<std::string> errors;
};

State& S() {
    static State s;
    return s;
}

fs::path PrefsPath() { return fs::path(Application::persistentDataPath()) / kFileName; }

// ---------------------------------------------------------------- file format

// Floats are written in their shortest decimal form when that reads back to the same float, so the
// file stays readable; JSON has no infinities or NaN, which go as strings.
json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    const std::string shortest = fmt::format("{}", f);
    // For 0.1f the text is "0.1", whose double narrows back to 0.1f, so the file shows 0.1 rather
    // than 0.10000000149011612.
    const double d = std::strtod(shortest.c_str(), nullptr);
    return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

// Reverses FloatToJson. Whole numbers are accepted too, so a hand-edited 1 reads as 1.0; a string
// other than the three special names gives no value.
std::optional<float> FloatFromJson(const json& j) {
    if (j.is_number()) {
        // A double beyond the float range is no float (converting it would be undefined); the
        // largest float written in its shortest form reads back a hair above it.
        constexpr double kMax = std::numeric_limits<float>::max();
        const double d = j.get<double>();
        // The largest float is about 3.40282347e38, and its shortest text, 3.4028235e38, lies
        // above it by roughly one part in 10^8, within the allowed 1e-7; the clamp then brings it
        // back to the exact limit. 1e39 is refused.
        if (std::fabs(d) > kMax * (1 + 1e-7)) return std::nullopt;
        return static_cast<float>(std::clamp(d, -kMax, kMax));
    }
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::string Serialize(const Table& values) {
    // The three sections are created up front, so an empty table still gives a file that Parse
    // accepts.
    json root = {{kFloats, json::object()}, {kInts, json::object()}, {kStrings, json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            root[kInts][key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            root[kFloats][key] = FloatToJson(*f);
        } else {
            root[kStrings][key] = std::get<std::string>(value);
        }
    }
    // Bytes that are not UTF-8 cannot go into JSON; they are replaced rather than failing the
    // whole write.
    return JsonText::Dump(root, 2) + "\n";
}

// Refuses a value that does not fit its section instead of converting it: 3.5 or even 3.0 under
// "int" gives nullopt, and Parse then rejects the whole file.
std::optional<Value> ReadValue(const std::string& group, const json& j) {
    if (group == kInts) {
        if (!j.is_number_integer()) return std::nullopt;
        // An unsigned value above the int64 range would wrap in the signed read below:
        // 18446744073709551615 would turn into -1 and pass. Comparing it as unsigned refuses it,
        // and 2147483648 as well.
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        const auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(v);
    }
    if (group == kFloats) {
        if (auto f = FloatFromJson(j)) return *f;
        return std::nullopt;
    }
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

// Anything but the exact shape written by Serialize is refused: dropping what we do not
// understand and saving over it would lose the player's data.
std::optional<Table> Parse(const std::string& text, std::string* why) {
    json root;
    if (!JsonText::Parse(text, root, *why)) return std::nullopt;
    if (!root.is_object()) {
        *why = "not a JSON object";
        return std::nullopt;
    }
    // Filled locally and returned only once each entry has passed, so a refused file leaves no
    // partial table behind.
    Table values;
    for (const auto& [group, entries] : root.items()) {
        if (group != kInts && group != kFloats && group != kStrings) {
            *why = "unknown section \"" + group + "\"";
            return std::nullopt;
        }
        if (!entries.is_object()) {
            *why = "section \"" + group + "\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, raw] : entries.items()) {
            auto value = ReadValue(group, raw);
            if (!value) {
                *why = "bad " + group + " value for key \"" + key + "\"";
                return std::nullopt;
            }
            // The table has one slot per key whatever the type, so a key under both "int" and
            // "string" would lose one of its values.
            if (!values.emplace(key, std::move(*value)).second) {
                *why = "key \"" + key + "\" appears in two sections";
                return std::nullopt;
            }
        }
    }
    return values;
}

// ---------------------------------------------------------------- loading

std::string UtcStamp() {
    const std::time_t t = static_cast<std::time_t>(Clock::NowMs() / 1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// Moves the refused file out of the way so that later saves can create a new one. If the move
// fails, `memoryOnly` blocks saving, which would otherwise replace the only copy of the data.
void KeepAside(State& s, const fs::path& path, const std::string& why) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    std::string aside = base;
    std::error_code ec;
    // rename would replace an existing file, so a second corrupt file within the same second gets
    // a name ending in "-2".
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        s.memoryOnly = true;
        s.errors.push_back(fmt::format(
            "PlayerPrefs: {} is corrupt ({}) and could not be moved aside ({}); preferences are "
            "kept in memory only until the next start",
            path.string(), why, ec.message()));
        return;
    }
    s.errors.push_back(
        fmt::format("PlayerPrefs: {} is corrupt ({}); kept aside as {}; starting with empty "
                    "preferences",
                    path.string(), why, aside));
}

void EnsureLoaded(State& s) {
    if (s.loaded) return;
    // Set before any work, so a failed load is not tried again on each call; only a reset clears
    // it.
    s.loaded = true;
    s.values.clear();
    const fs::path path = PrefsPath();
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    // A failed check is not taken for a missing file: starting empty and saving could overwrite
    // data that is there.
    if (ec) {
        s.memoryOnly = true;
        s.errors.push_back(
            fmt::format("PlayerPrefs: cannot look at {}: {}; preferences are kept "
                        "in memory only until the next start",
                        path.string(), ec.message()));
        return;
    }
    if (!exists) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        s.memoryOnly = true;
        s.errors.push_back(
            fmt::format("PlayerPrefs: cannot read {}; preferences are kept in "
                        "memory only until the next start",
                        path.string()));
        return;
    }
    std::string why;
    if (auto values = Parse(text.str(), &why)) {
        s.values = std::move(*values);
    } else {
        KeepAside(s, path, why);
    }
}

// ---------------------------------------------------------------- saving

bool SaveLocked(State& s, bool automatic) {
    // Having nothing to write counts as success, and no file is created for it.
    if (!s.loaded || !s.dirty) return true;
    if (s.memoryOnly) return false;
    if (automatic && s.writeFailed) return false;
    const fs::path path = PrefsPath();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string error;
    if (ec) {
        error = "create folder " + path.parent_path().string() + ": " + ec.message();
    } else if (WriteFileDurably(path, Serialize(s.values), &error)) {
        s.dirty = false;
        s.writeFailed = false;
        return true;
    }
    // `dirty` stays set, so the next attempt writes the whole table, including the changes that
    // failed now.
    s.writeFailed = true;
    s.errors.push_back("PlayerPrefs: could not save: " + error);
    return false;
}

void InstallOnce();

// Runs `fn` on the loaded state under the lock, then logs what it reported.
template <class F>
auto With(F&& fn) {
    InstallOnce();
    State& s = S();
    std::vector<std::string> errors;
    auto run = [&] {
        std::lock_guard lock(s.mutex);
        EnsureLoaded(s);
        // Declared after the lock guard and so destroyed before it: the errors are swapped out
        // while the mutex is still held, after `fn` has produced its result or thrown.
        struct Flush {
            State& s;
            std::vector<std::string>& out;
            ~Flush() { out.swap(s.errors); }
        } flush{s, errors};
        // `fn` must not call back into PlayerPrefs: the mutex is not recursive, and With would
        // lock it a second time.
        return fn(s);
    };
    if constexpr (std::is_void_v<decltype(fn(s))>) {
        run();
        for (const auto& e : errors)
            Debug::LogError(e);
    } else {
        auto result = run();
        for (const auto& e : errors)
            Debug::LogError(e);
        return result;
    }
}

// Does not go through With, which would load the file in a frame that used no preferences. `dirty`
// is only set after loading, so testing it is enough.
void AutoSave() {
    State& s = S();
    std::vector<std::string> errors;
    {
        std::lock_guard lock(s.mutex);
        if (!s.dirty) return;
        SaveLocked(s, true);
        errors.swap(s.errors);
    }
    for (const auto& e : errors)
        Debug::LogError(e);
}

void InstallOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // With `loaded` cleared, the next access reads from wherever PrefsPath then points;
        // changes not yet written are dropped with the table.
        OnReset([] {
            State& s = S();
            std::lock_guard lock(s.mutex);
            s.loaded = false;
            s.dirty = false;
            s.writeFailed = false;
            s.memoryOnly = false;
            s.values.clear();
            s.errors.clear();
        });
    });
    // The last phase of the frame: everything the frame changed is written together.
    if (!Engine::Get().HasSystem(EngineSystem::PrefsAutoSave))
        Engine::Get().SetSystem(EngineSystem::PrefsAutoSave, [] { AutoSave(); });
}

void Put(const std::string& key, Value value) {
    With([&](State& s) {
        auto it = s.values.find(key);
        // An equal value does not make a write due. The variant compares the held type first, so
        // int 1 over float 1.0 still counts as a change, and NaN equals nothing, so setting it
        // marks the table dirty each time.
        if (it != s.values.end() && it->second == value) return;
        s.values.insert_or_assign(key, std::move(value));
        s.dirty = true;
        // A new change lifts the pause after a failed write and gives AutoSave another attempt.
        s.writeFailed = false;
    });
}

template <class T>
T Read(const std::string& key, const T& defaultValue) {
    return With([&](State& s) {
        auto it = s.values.find(key);
        if (it == s.values.end()) return defaultValue;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : defaultValue;
    });
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Read<int>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Read<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) {
    return With([&](State& s) { return s.values.count(key) > 0; });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    With([&](State& s) {
        if (s.values.erase(key) == 0) return;
        s.dirty = true;
        s.writeFailed = false;
    });
}

void PlayerPrefs::DeleteAll() {
    With([](State& s) {
        if (s.values.empty()) return;
        s.values.clear();
        s.dirty = true;
        s.writeFailed = false;
    });
}

// Passing false for `automatic` makes this try again even after a failed write.
bool PlayerPrefs::Save() {
    return With([](State& s) { return SaveLocked(s, false); });
}

// Takes no lock and does not load the file.
std::string PlayerPrefs::FilePath() { return PrefsPath().string(); }

}  // namespace engine

/*
 * Converts a Recording to and from JSON, reads and writes it as a file, and describes how two
 * outcomes differ. Reading goes through a size limit, a parse with a depth limit, and then
 * FromJson, where Reader checks each value's type and range before it is used. A failed check
 * throws, and FromJson turns the exception into an error text and an empty result, so callers get
 * a complete Recording or none. ToJson does no checking of its own, so its keys and the limits in
 * FromJson must be changed together.
 */
#include "game/replay/ReplayFile.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "engine/core/JsonText.h"
#include "engine/core/SafePath.h"
#include "engine/prefs/DurableFile.h"

namespace replay {
namespace {

// Marks a file as ours; changing it makes FromJson refuse every file written before.
constexpr const char* kFormat = "gapshot-replay";
// Levels and weapon levels the game can hold.
constexpr int kMostLevel = 9999;
// Fits a 32-bit int, whose largest value is 2147483647, so the casts after the range checks lose
// nothing.
constexpr int kMostCount = 1'000'000'000;

using nlohmann::json;

// Reading fails with one message naming the key; the messages are caught in FromJson.
struct Reader {
    // A reference, not a copy: a Reader must not outlive the JSON value it was made from.
    const json& j;
    // The path so far with its closing dot. With "weapons.gun." a missing id is reported as
    // "weapons.gun.id is missing".
    std::string where;

    const json& At(const char* key) const {
        if (!j.is_object()) throw std::runtime_error(fmt::format("{} is not an object", where));
        const auto it = j.find(key);
        if (it == j.end()) throw std::runtime_error(fmt::format("{}{} is missing", where, key));
        return *it;
    }
    // Both limits are inclusive. A number written with a fraction part, such as 3.0, is refused
    // because the parser holds it as floating point.
    int64_t Int(const char* key, int64_t least, int64_t most) const {
        const json& v = At(key);
        if (!v.is_number_integer())
            throw std::runtime_error(fmt::format("{}{} is not a whole number", where, key));
        // An unsigned value above INT64_MAX would turn negative in the conversion:
        // 18446744073709551615 would become -1. It is replaced by the largest int64_t, which the
        // callers' upper limits then refuse.
        const int64_t n = v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX
                              ? std::numeric_limits<int64_t>::max()
                              : v.get<int64_t>();
        if (n < least || n > most)
            throw std::runtime_error(
                fmt::format("{}{} is {}, not from {} to {}", where, key, n, least, most));
        return n;
    }
    bool Bool(const char* key) const {
        const json& v = At(key);
        if (!v.is_boolean())
            throw std::runtime_error(fmt::format("{}{} is not true or false", where, key));
        return v.get<bool>();
    }
    // The limit counts bytes, not characters, and is tested through a reference before the text is
    // copied.
    std::string String(const char* key, size_t most) const {
        const json& v = At(key);
        if (!v.is_string() || v.get_ref<const std::string&>().size() > most)
            throw std::runtime_error(
                fmt::format("{}{} is not a text of at most {} bytes", where, key, most));
        return v.get<std::string>();
    }
    // Fails if the key is missing, but does not check that the value is an object; the first At on
    // the new Reader does that.
    Reader Object(const char* key) const { return {At(key), where + key + "."}; }
};

// A button's path: printable ASCII, no empty part, nothing else.
bool IsButtonPath(const std::string& path) {
    // "a/b" passes, while "/a", "a/" and "a//b" are refused for their empty part.
    if (path.empty() || path.size() > kMostPathBytes || path.front() == '/' || path.back() == '/' ||
        path.find("//") != std::string::npos)
        return false;
    // Bytes of 0x80 and above are refused whether char is signed or not: as signed they are
    // negative and fall below 0x20, as unsigned they exceed 0x7e.
    for (const char c : path)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

json WeaponJson(const Weapon& w) { return {{"id", w.id}, {"level", w.level}}; }

// Level 0 must stay allowed, because the recorder writes it for an item the user does not hold.
Weapon ReadWeapon(const Reader& r) {
    return {static_cast<int>(r.Int("id", 0, kMostCount)),
            static_cast<int>(r.Int("level", 0, kMostLevel))};
}

// Reads one entry of the list; lastFrame is the frame of the entry before it, or 0 for the first.
TimedInput ReadInput(const json& entry, size_t index, int lastFrame) {
    const std::string where = fmt::format("inputs[{}]", index);
    if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 ||
        !entry[0].is_number_integer() || !entry[1].is_string())
        throw std::runtime_error(where + " is not [frame, command] or [frame, \"click\", path]");
    const int64_t frame = entry[0].get<int64_t>();
    // Equal frames are fine, since several commands can fall in one frame: after 40, another 40
    // passes and 39 is refused. This also bounds the value before it is cast to int.
    if (frame < lastFrame || frame > kMostFrames)
        throw std::runtime_error(
            fmt::format("{} has frame {}, out of order or beyond {}", where, frame, kMostFrames));
    const auto command = CommandNamed(entry[1].get_ref<const std::string&>());
    if (!command) throw std::runtime_error(where + " names no command");
    TimedInput input{static_cast<int>(frame), *command, {}};
    const bool click = *command == BattleCommand::Click;
    // Refuses both mismatches: a click with two elements and another command with three.
    if (click != (entry.size() == 3))
        throw std::runtime_error(where + ": a click, and only a click, names a button");
    if (click) {
        if (!entry[2].is_string() || !IsButtonPath(entry[2].get<std::string>()))
            throw std::runtime_error(where + " names no button path");
        input.path = entry[2].get<std::string>();
    }
    return input;
}

}  // namespace

json ToJson(const Recording& r) {
    // Starts as an explicit array, so a recording without inputs is written as [] and not as null.
    json inputs = json::array();
    for (const TimedInput& in : r.inputs) {
        // The first element is a number, so nlohmann::json builds an array here, not an object.
        json entry = {in.frame, CommandName(in.command)};
        if (in.command == BattleCommand::Click) entry.push_back(in.path);
        inputs.push_back(std::move(entry));
    }
    const Outcome& o = r.outcome;
    // nlohmann::json keeps object keys sorted, so the order of this list does not decide the order
    // of the keys.
    return {{"format", kFormat},
            {"version", kFormatVersion},
            {"build", r.build},
            {"game", r.game},
            {"seed", r.seed},
            {"level", r.level},
            {"chapter", r.chapter},
            {"guideStep", r.guideStep},
            {"weapons",
             {{"gun", WeaponJson(r.gun)},
              {"drone1", WeaponJson(r.drone1)},
              {"drone2", WeaponJson(r.drone2)}}},
            {"diamonds", r.diamonds},
            {"videoReady", r.videoReady},
            {"holdFree", r.holdFree},
            {"homeFrames", r.homeFrames},
            {"inputs", std::move(inputs)},
            {"outcome",
             {{"won", o.won},
              {"frames", o.frames},
              {"time", o.time},
              {"towers", o.towers},
              {"cleared", o.cleared},
              {"hitPoints", o.hitPoints},
              {"revives", o.revives},
              {"wrecks", o.wrecks}}}};
}

std::optional<Recording> FromJson(const json& j, std::string* error) {
    try {
        const Reader top{j, ""};
        if (top.String("format", 64) != kFormat)
            throw std::runtime_error("it is not a recorded battle");
        const int64_t version = top.Int("version", 1, std::numeric_limits<int>::max());
        // Tested before the other fields, so a file of another version is reported as such and not
        // as one with a missing key.
        if (version != kFormatVersion)
            throw std::runtime_error(fmt::format(
                "it is of format version {}; this game reads version {}", version, kFormatVersion));
        Recording r;
        r.build = top.String("build", 128);
        r.game = top.String("game", 64);
        r.seed = static_cast<uint32_t>(top.Int("seed", 0, std::numeric_limits<uint32_t>::max()));
        r.level = static_cast<int>(top.Int("level", 1, kMostLevel));
        // The level is the lower limit here, so it has to be read first.
        r.chapter = static_cast<int>(top.Int("chapter", r.level, kMostLevel));
        r.guideStep = static_cast<int>(top.Int("guideStep", 0, kMostCount));
        const Reader weapons = top.Object("weapons");
        r.gun = ReadWeapon(weapons.Object("gun"));
        r.drone1 = ReadWeapon(weapons.Object("drone1"));
        r.drone2 = ReadWeapon(weapons.Object("drone2"));
        r.diamonds = static_cast<int>(top.Int("diamonds", 0, kMostCount));
        r.videoReady = top.Bool("videoReady");
        r.holdFree = top.Bool("holdFree");
        r.homeFrames = static_cast<int>(top.Int("homeFrames", 1, kMostHomeFrames));
        const json& inputs = top.At("inputs");
        if (!inputs.is_array() || inputs.size() > kMostInputs)
            throw std::runtime_error(
                fmt::format("inputs is not a list of at most {} commands", kMostInputs));
        // Carries the frame from entry to entry and, after the loop, serves as the lower limit for
        // the outcome's frames.
        int last = 0;
        for (size_t i = 0; i < inputs.size(); ++i) {
            r.inputs.push_back(ReadInput(inputs[i], i, last));
            last = r.inputs.back().frame;
        }
        const Reader o = top.Object("outcome");
        Outcome& out = r.outcome;
        out.won = o.Bool("won");
        // A battle cannot end before its last command: with the last input in frame 900, a count
        // of 899 is refused.
        out.frames = static_cast<int>(o.Int("frames", last, kMostFrames));
        out.time = static_cast<int>(o.Int("time", 0, kMostFrames));
        out.towers = static_cast<int>(o.Int("towers", 0, 1000));
        // Needs towers read first, as it is the upper limit.
        out.cleared = static_cast<int>(o.Int("cleared", 0, out.towers));
        out.hitPoints = static_cast<int>(o.Int("hitPoints", 0, kMostCount));
        out.revives = static_cast<int>(o.Int("revives", 0, kMostCount));
        out.wrecks = static_cast<int>(o.Int("wrecks", 0, kMostCount));
        return r;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Each stage gives its own reason: too large, unreadable, not JSON, or the message from FromJson.
// error may be null.
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string* error) {
    bool tooLarge = false;
    const auto text = engine::SafePath::ReadCapped(file, kMostFileBytes, &tooLarge);
    if (!text) {
        if (error)
            *error = tooLarge ? fmt::format("it is larger than {} bytes", kMostFileBytes)
                              : "it cannot be read";
        return std::nullopt;
    }
    json j;
    std::string why;
    // A recording nests three levels deep; anything much deeper is not one.
    if (!engine::JsonText::Parse(*text, j, why, {.maxDepth = 16})) {
        if (error) *error = "it is not JSON: " + why;
        return std::nullopt;
    }
    return FromJson(j, error);
}

bool WriteRecording(const std::filesystem::path& file, const Recording& recording,
                    std::string* error) {
    return engine::WriteFileDurably(file, engine::JsonText::Dump(ToJson(recording)) + "\n", error);
}

// The order of the arguments matters: a is the recorded outcome and b the played one. Frames 900
// and 905 give "frames 905 where the recording has 900"; equal outcomes give an empty string.
std::string Differences(const Outcome& a, const Outcome& b) {
    std::string out;
    // The auto parameters let one lambda take both the bool and the numbers; fmt prints the bool
    // as true or false.
    auto note = [&out](const char* what, auto recorded, auto played) {
        if (recorded == played) return;
        if (!out.empty()) out += ", ";
        out += fmt::format("{} {} where the recording has {}", what, played, recorded);
    };
    note("won", a.won, b.won);
    note("frames", a.frames, b.frames);
    note("time", a.time, b.time);
    note("towers", a.towers, b.towers);
    note("cleared", a.cleared, b.cleared);
    note("hit points", a.hitPoints, b.hitPoints);
    note("revives", a.revives, b.revives);
    note("wrecks", a.wrecks, b.wrecks);
    return out;
}

}  // namespace replay

#pragma once
// A recorded battle: what it started from (the seed, the level, the weapons), the commands of the
// battle's input seam with the frame each took effect in, and how it ended. Stored as a small
// JSON document that names its format version and the build of the battle that made it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/battle/BattleInput.h"

namespace replay {

inline constexpr int kFormatVersion = 1;
// Far beyond any real battle (a day of frames, a command every frame), small enough to read.
inline constexpr int kMostFrames = 24 * 60 * 60 * 60;
inline constexpr size_t kMostInputs = 200'000;
inline constexpr size_t kMostPathBytes = 256;
inline constexpr std::uintmax_t kMostFileBytes = 16u << 20;
inline constexpr int kMostHomeFrames = 300;

struct TimedInput {
    int frame = 0;  // frames after the battle's first
    BattleCommand command = BattleCommand::Press;
    std::string path;  // the button, for a click
    bool operator==(const TimedInput&) const = default;
};

struct Weapon {
    int id = 0;  // 0: none equipped
    int level = 0;
    bool operator==(const Weapon&) const = default;
};

// How the battle ended; a playback must end the same way.
struct Outcome {
    bool won = false;
    int frames = 0;     // from the first frame to the end
    int time = 0;       // whole seconds, as the finish panel shows a won level's time
    int towers = 0;     // towers of the level
    int cleared = 0;    // towers cleared
    int hitPoints = 0;  // left on the tower being played when it ended (0 when won)
    int revives = 0;
    int wrecks = 0;
    bool operator==(const Outcome&) const = default;
};

struct Recording {
    std::string build;  // the battle's build identity (BattleBuildId)
    std::string game;   // the game's version, for people
    uint32_t seed = 0;
    int level = 1;
    int chapter = 1;    // the player's furthest level
    int guideStep = 0;  // the tutorial's progress (the laser level's guide runs in the battle)
    Weapon gun, drone1, drone2;
    int diamonds = 0;
    bool videoReady = false;  // whether a rewarded video was ready as the battle started
    bool holdFree = false;
    // Frames from the level's build to the battle's start, up to kMostHomeFrames (by then the
    // tower has long risen): a tower still rising rises on in the battle.
    int homeFrames = 0;  // taps switch firing on and off (the finger means something else)
    std::vector<TimedInput> inputs;
    Outcome outcome;
};

nlohmann::json ToJson(const Recording& recording);
// The recording in `j`; nullopt with the reason when anything is missing, of the wrong type or
// out of range.
std::optional<Recording> FromJson(const nlohmann::json& j, std::string* error);
// Reads and checks a recording file (at most kMostFileBytes).
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string* error);
// Writes it so that a crash leaves the old file or the new one, never half of one.
bool WriteRecording(const std::filesystem::path& file, const Recording& recording,
                    std::string* error);

// What differs between two outcomes, as "time 13 against 14, ..."; empty when they match.
std::string Differences(const Outcome& recorded, const Outcome& played);

}  // namespace replay

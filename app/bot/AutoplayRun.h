#pragma once
// `gapshot --headless --autoplay --levels A-B`: the bot plays a range of levels, faster than real
// time, and each level's result is reported as one JSON line.
#include <functional>
#include <optional>
#include <string>

#include "app/bot/LevelResult.h"

namespace gapshot::bot {

struct LevelRange {
    int first = 1;
    int last = 1;
};

// Far beyond any level design, small enough that marking it reached costs nothing.
inline constexpr int kMostLevel = 9999;

// "A-B" (or a single level "A"), 1 <= A <= B <= kMostLevel; nullopt with a message otherwise.
std::optional<LevelRange> ParseLevels(const std::string& text, std::string* error);

// A tester's shortcut: a level beyond what the profile has reached is marked reached.
void MarkReached(int level);

struct AutoplayLimits {
    float frame = 1.0f / 60.0f;
    float startupSeconds = 30;  // for the game scene to come up
    float levelSeconds = 900;   // of game time before the bot gives a level up
    int revivesPerLevel = 30;
    int videoUpgradesPerLevel = 3;  // weapon levels paid with a video before each level
    int videoUnlocksPerLevel = 1;   // videos towards a weapon unlock before each level
    // Runs one frame of `frame` seconds: the engine's tick when empty (a test steps its own
    // clock with it, and looks at the game between frames).
    std::function<void(float)> step;
};

// Plays the levels on the running game (its start scene loaded). `failed` says whether start-up
// has failed. Returns whether every level was won; `error` is set when the game never came up.
bool PlayLevels(const LevelRange& range, const AutoplayLimits& limits,
                const std::function<std::optional<std::string>()>& failed,
                const std::function<void(const LevelResult&)>& report, std::string* error);

}  // namespace gapshot::bot

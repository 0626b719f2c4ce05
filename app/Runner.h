#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace gapshot {

// Sets up the engine and the game from the options and runs until the game quits or the
// requested frames or seconds have passed. Returns the process exit code.
int Run(const Options& options);

// The persistent data folder: --data-dir, else $XDG_DATA_HOME/<identifier>, else
// ~/.local/share/<identifier>.
// The program's set-up before any window: assets, settings, the data folder, the random seed.
// Returns the fault, or "" when all is well; `usageFault` is set when the fault is in the command
// line (a --set key the settings do not have).
std::string SetUpProgram(const Options& options, bool* usageFault = nullptr);

// Registers the game, finds the packaged configuration next to the binary, installs what a
// scenario asks for (may be null) and builds the start scene. Returns the fault, or "".
std::string InstallGame(const nlohmann::json* scenario);

// Why start-up cannot go on: the game data or the packaged documents could not be read.
std::optional<std::string> StartupFailure();

std::string DataFolder(const Options& options, const std::string& identifier);

// Writes the message to standard error; returns the exit code of a run that could not go on (1).
int Fail(const std::string& message);

// The wall clock moves with game time from now on: a headless run goes faster than real time,
// and what waits for the clock (the interstitials' pause) then waits as long for it as a player
// would, the same in every run.
void FollowGameTime();

}  // namespace gapshot

#pragma once
#include "app/CommandLine.h"

namespace gapshot {

// Sets up the engine and the game from the options and runs until the game quits or the
// requested frames or seconds have passed. Returns the process exit code.
int Run(const Options& options);

// The persistent data folder: --data-dir, else $XDG_DATA_HOME/<identifier>, else
// ~/.local/share/<identifier>.
std::string DataFolder(const Options& options, const std::string& identifier);

}  // namespace gapshot

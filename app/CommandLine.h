#pragma once
// The gapshot command line: what to run and how.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bot/AutoplayRun.h"

namespace gapshot {

// The longest run the command line accepts: a day of game time (at 60 frames a second).
inline constexpr double kMostSeconds = 24.0 * 60 * 60;
inline constexpr int kMostFrames = static_cast<int>(kMostSeconds) * 60;
// Window sides, in pixels.
inline constexpr int kLeastWindowSide = 100;
inline constexpr int kMostWindowSide = 16384;

struct Options {
    bool help = false;
    bool version = false;
    bool verbose = false;  // debug lines of the log as well as warnings and errors
    bool headless = false;
    bool autoplay = false;
    std::optional<int> frames;                // headless: stop after this many frames
    std::optional<double> seconds;            // stop after this much game time
    std::string script;                       // scenario file
    std::string replay;                       // recorded battle to play back
    std::string screenshot;                   // PNG to write
    double after = 3.0;                       // screenshot after this much game time
    std::optional<std::pair<int, int>> size;  // --size WxH: the window's size
    std::string dataDir;
    std::string assetsDir;
    std::optional<unsigned> seed;
    std::string report;          // --report: the report's folder
    std::string levels;          // autoplay range "A-B"
    bot::LevelRange levelRange;  // ... as read (1-1 by default, 1-300 for a report)
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
std::string VersionText();
// Writes the fault and the usage text to standard error; returns the exit code for a bad command
// line (2).
int UsageFault(const std::string& message);

}  // namespace gapshot

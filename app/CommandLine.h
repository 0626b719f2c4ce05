#pragma once
// The gapshot command line: what to run and how.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gapshot {

struct Options {
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    std::optional<int> frames;      // headless: stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    std::string script;             // scenario file
    std::string screenshot;         // PNG to write
    double after = 3.0;             // screenshot after this much game time
    std::string dataDir;
    std::string assetsDir;
    std::optional<unsigned> seed;
    std::string levels;                                         // autoplay range "A-B"
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace gapshot

// gapshot: the game in a window, headless, with the bot, or running a scenario.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const gapshot::ParseResult parsed = gapshot::ParseCommandLine(args);
    if (!parsed.error.empty()) return gapshot::UsageFault(parsed.error);
    if (parsed.options.help) {
        std::fputs(gapshot::UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(gapshot::VersionText().c_str(), stdout);
        return 0;
    }
    return gapshot::Run(parsed.options);
}

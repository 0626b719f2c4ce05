/*
 * Turns the program's arguments into an Options value, or into one message that says what is
 * wrong. ParseCommandLine walks the list once and returns at the first bad argument. Rules about
 * which options go together are checked after the walk, so the order of the options makes no
 * difference to them. ParseNumber reads the numeric values and enforces their upper bounds. A
 * filled error means the options may be only partly set and must not be used.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace gapshot {
namespace {

// A whole number or a number of seconds, all of `s`, from 0 to `most`.
template <class T>
bool ParseNumber(const std::string& s, T& out, T most) {
    // Reached for a size such as "x600", whose left side is empty.
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            // stod stops at the first character it can't use, so the count must cover the whole
            // string: "1.5s" uses 3 of 4 characters and is refused. It also reads "inf" and "nan",
            // which the isfinite test turns away. The output may be overwritten even when the
            // result is false, so callers parse into a local.
            out = static_cast<T>(std::stod(s, &used));
            return used == s.size() && std::isfinite(out) && out >= 0 && out <= most;
        } catch (...) {
            // stod throws both for text without a number and for one out of range, such as
            // "1e999".
            return false;
        }
    } else {
        // from_chars takes no leading space or plus sign, and reports overflow instead of
        // wrapping. "-1" is read as an int and then fails the test against 0; for an unsigned type
        // the minus sign itself is refused.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && out >= 0 && out <= most;
    }
}

}  // namespace

std::string UsageText() {
    return "usage: gapshot [options]\n"
           "  (no option)            open the game window\n"
           "  --headless             run without a window\n"
           "  --frames N             stop after N frames\n"
           "  --seconds S            stop after S seconds of game time\n"
           "  --autoplay             let the bot play (with --levels A-B)\n"
           "  --levels A-B           levels the bot plays\n"
           "  --report DIR           let the bot play the levels (1-300 unless --levels) headless\n"
           "                         and write the level report into DIR\n"
           "  --script FILE          run a scenario file and print what it dumps as JSON\n"
           "  --replay FILE          play a recorded battle back (the data folder's replays/)\n"
           "  --screenshot FILE      write a PNG of the window, then exit\n"
           "  --after SECONDS        game time before the screenshot (default 3)\n"
           "  --size WxH             the window's size (default: as last time, else 540x960)\n"
           "  --data-dir DIR         the persistent data folder\n"
           "  --assets DIR           the packaged assets folder\n"
           "  --set KEY=VALUE        override a build setting\n"
           "  --seed N               seed of the random source\n"
           "  --verbose              print the log's debug lines too\n"
           "  --version              the program's version\n"
           "  --help                 this text\n";
}

int UsageFault(const std::string& message) {
    std::fprintf(stderr, "gapshot: %s\n%s", message.c_str(), UsageText().c_str());
    return 2;
}

std::string VersionText() { return fmt::format("gapshot {}\n", GAPSHOT_VERSION); }

// Expects the arguments without the program's name, which would be taken for an unknown option.
// When an option is repeated the last value wins, except for --set, whose pairs add up in order.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read it as an option. It is taken whatever it looks like: "--script --headless" names a
        // file "--headless". On null the error is already set and the caller only has to return.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = fmt::format("{} needs {}", a, what);
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            const std::string* v = value("a frame count");
            int n = 0;
            if (!v) return r;
            // The limit is 86400 * 60 = 5184000 frames; 5184001 is refused. 0 is valid and differs
            // from leaving the option out, which keeps o.frames empty.
            if (!ParseNumber(*v, n, kMostFrames)) {
                r.error = fmt::format("--frames: \"{}\" is not a frame count from 0 to {}", *v,
                                      kMostFrames);
                return r;
            }
            o.frames = n;
        } else if (a == "--seconds" || a == "--after") {
            const std::string* v = value("a number of seconds");
            double s = 0;
            if (!v) return r;
            if (!ParseNumber(*v, s, kMostSeconds)) {
                r.error = fmt::format("{}: \"{}\" is not a number of seconds from 0 to {}", a, *v,
                                      kMostSeconds);
                return r;
            }
            if (a == "--seconds")
                o.seconds = s;
            else
                o.after = s;
        } else if (a == "--script" || a == "--screenshot" || a == "--data-dir" || a == "--assets" ||
                   a == "--levels" || a == "--replay" || a == "--report") {
            const std::string* v = value("a value");
            if (!v) return r;
            // An empty string in these fields means the option was not given, so an empty value
            // would otherwise be dropped without a word.
            if (v->empty()) {
                r.error = fmt::format("{} needs a value", a);
                return r;
            }
            if (a == "--script")
                o.script = *v;
            else if (a == "--screenshot")
                o.screenshot = *v;
            else if (a == "--data-dir")
                o.dataDir = *v;
            else if (a == "--assets")
                o.assetsDir = *v;
            else if (a == "--replay")
                o.replay = *v;
            else if (a == "--report")
                o.report = *v;
            else
                o.levels = *v;
        } else if (a == "--set") {
            const std::string* v = value("KEY=VALUE");
            if (!v) return r;
            // The first equals sign divides: "a=b=c" sets a to "b=c", and "a=" sets it to an empty
            // text. Whether the key exists is checked later by UnknownSettingKeys.
            const size_t eq = v->find('=');
            if (eq == std::string::npos || eq == 0) {
                r.error = fmt::format("--set: \"{}\" is not KEY=VALUE", *v);
                return r;
            }
            o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (a == "--size") {
            const std::string* v = value("WxH");
            if (!v) return r;
            const size_t x = v->find('x');
            int w = 0, h = 0;
            // The missing x has to be tested first, as x + 1 would wrap to 0. ParseNumber checks
            // only the upper bound, so the lower one follows here: "99x600" fails and "100x600"
            // passes. In "800x600x2" the second part is "600x2", which is no number.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w, kMostWindowSide) ||
                !ParseNumber(v->substr(x + 1), h, kMostWindowSide) || w < kLeastWindowSide ||
                h < kLeastWindowSide) {
                r.error = fmt::format("--size: \"{}\" is not WxH with sides from {} to {}", *v,
                                      kLeastWindowSide, kMostWindowSide);
                return r;
            }
            o.size = std::make_pair(w, h);
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            unsigned n = 0;
            if (!v) return r;
            // The bound is the largest unsigned value, so it excludes nothing; a larger number is
            // already refused as an overflow by from_chars.
            if (!ParseNumber(*v, n, ~0u)) {
                r.error = fmt::format("--seed: \"{}\" is not a number", *v);
                return r;
            }
            o.seed = n;
        } else {
            r.error = fmt::format("unknown option \"{}\"", a);
            return r;
        }
    }
    const bool report = !o.report.empty();
    // RunReplay puts a folder of its own in dataDir, so a given one could not be honoured. The
    // tests form one chain, and at most one fault is reported.
    if (!o.replay.empty() && (o.autoplay || report || !o.script.empty() || !o.dataDir.empty())) {
        r.error =
            "--replay plays on a scratch profile of its own, without --autoplay, --report, "
            "--script or --data-dir";
    } else if (!o.levels.empty() && !o.autoplay && !report) {
        r.error = "--levels goes with --autoplay or --report";
    } else if (report && (o.autoplay || !o.script.empty() || !o.screenshot.empty())) {
        r.error = "--report plays the levels itself: no --autoplay, --script or --screenshot";
    } else if (o.autoplay || report) {
        // --report alone plays 1-300 and --autoplay alone 1-1. The range is read only in this
        // branch, after the conflicts are ruled out; if it can't be read, levelRange keeps its
        // default.
        const char* fallback = report ? "1-300" : "1-1";
        if (auto range = bot::ParseLevels(o.levels.empty() ? fallback : o.levels, &r.error))
            o.levelRange = *range;
    }
    return r;
}

}  // namespace gapshot

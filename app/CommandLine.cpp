#include "app/CommandLine.h"

#include <fmt/format.h>
#include <charconv>

namespace gapshot {
namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            out = static_cast<T>(std::stod(s, &used));
            return used == s.size() && out >= 0;
        } catch (...) {
            return false;
        }
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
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
           "  --script FILE          run a scenario file and print what it dumps as JSON\n"
           "  --screenshot FILE      write a PNG of the window, then exit\n"
           "  --after SECONDS        game time before the screenshot (default 3)\n"
           "  --data-dir DIR         the persistent data folder\n"
           "  --assets DIR           the packaged assets folder\n"
           "  --set KEY=VALUE        override a build setting\n"
           "  --seed N               seed of the random source\n"
           "  --help                 this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = fmt::format("{} needs {}", a, what);
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            const std::string* v = value("a frame count");
            int n = 0;
            if (!v) return r;
            if (!ParseNumber(*v, n) || n < 0) {
                r.error = fmt::format("--frames: \"{}\" is not a frame count", *v);
                return r;
            }
            o.frames = n;
        } else if (a == "--seconds" || a == "--after") {
            const std::string* v = value("a number of seconds");
            double s = 0;
            if (!v) return r;
            if (!ParseNumber(*v, s)) {
                r.error = fmt::format("{}: \"{}\" is not a number of seconds", a, *v);
                return r;
            }
            if (a == "--seconds")
                o.seconds = s;
            else
                o.after = s;
        } else if (a == "--script" || a == "--screenshot" || a == "--data-dir" || a == "--assets" ||
                   a == "--levels") {
            const std::string* v = value("a value");
            if (!v) return r;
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
            else
                o.levels = *v;
        } else if (a == "--set") {
            const std::string* v = value("KEY=VALUE");
            if (!v) return r;
            const size_t eq = v->find('=');
            if (eq == std::string::npos || eq == 0) {
                r.error = fmt::format("--set: \"{}\" is not KEY=VALUE", *v);
                return r;
            }
            o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            unsigned n = 0;
            if (!v) return r;
            if (!ParseNumber(*v, n)) {
                r.error = fmt::format("--seed: \"{}\" is not a number", *v);
                return r;
            }
            o.seed = n;
        } else {
            r.error = fmt::format("unknown option \"{}\"", a);
            return r;
        }
    }
    if (!o.levels.empty() && !o.autoplay) r.error = "--levels goes with --autoplay";
    return r;
}

}  // namespace gapshot

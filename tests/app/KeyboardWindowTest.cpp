// The keyboard through the real binary in a real window (Xvfb, keys sent by xdotool): the arrow
// keys take the focus to the settings button, Enter opens the panel, three steps down reach the
// hold-free switch, Enter turns it on and Escape closes the panel; the choice is in prefs.json
// when the program ends. The player comes from the bot, past the tutorial.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TestPaths.h"
#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class KeyboardWindow : public TempDirTest {};

TEST_F(KeyboardWindow, ArrowKeysAndEnterSwitchOnHoldFreeInTheSettingsPanel) {
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xvfb-run and xdotool are needed (scripts/install-deps.sh installs them)";
    const fs::path data = dir / "data";
    Outcome o =
        RunGapshot({"--headless", "--autoplay", "--levels", "1-5", "--data-dir", data.string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;

    // The window is found by its process; the keys go to it once its home screen is up.
    const fs::path script = dir / "keys.sh";
    std::ofstream(script) << R"(G=$1; D=$2
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$G" --data-dir "$D" \
  --size 540x960 > "$D/window-out.txt" 2>&1 &
pid=$!
w=""
for i in $(seq 1 600); do
  w=$(xdotool search --pid $pid 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.1
done
[ -n "$w" ] || { echo "no window"; kill -TERM $pid; exit 1; }
sleep 5
xdotool windowfocus --sync "$w"
for k in Down Return Down Down Down Return Escape; do xdotool key $k; sleep 1; done
kill -TERM $pid
wait $pid
)";
    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + script.string() +
                                "' '" + GAPSHOT_BINARY + "' '" + data.string() + "' > '" +
                                (dir / "keys-out.txt").string() + "' 2>&1";
    const int code = std::system(command.c_str());
    ASSERT_EQ(code, 0) << ReadFile(dir / "keys-out.txt") << ReadFile(data / "window-out.txt");
    const json prefs = json::parse(ReadFile(data / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << ReadFile(data / "prefs.json");
    EXPECT_EQ(prefs["int"].value("access_hold_free", 0), 1) << prefs.dump();
    EXPECT_EQ(prefs["int"].value("access_calm_effects", 0), 0) << prefs.dump();
}

}  // namespace
}  // namespace apptest

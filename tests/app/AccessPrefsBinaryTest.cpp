// The accessibility choices through the real binary: switched on in the settings panel, they are
// in prefs.json when the program ends and the panel reads them back at the next start.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each Run starts a new process on the same data folder, so what one run stores is what the next
// one finds.
class AccessPrefsBinary : public TempDirTest {
  protected:
    Outcome Run(const std::string& steps) const {
        const fs::path script = dir / "steps.json";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(script) << steps;
        return RunGapshot(
            {"--headless", "--script", script.string(), "--data-dir", (dir / "data").string()});
    }
};

// Two of the three switches are clicked; calmEffects is left alone to show that a choice does not
// spill over to its neighbour.
TEST_F(AccessPrefsBinary, ChoicesMadeInTheSettingsPanelSurviveARestart) {
    Outcome o = Run(R"({"steps": [
        {"seconds": 2.5}, {"click": "Canvas/startPanel/setBtn"}, {"frames": 2},
        {"click": "Canvas/SettingPanel/accessOptions/holdFree/switch"},
        {"click": "Canvas/SettingPanel/accessOptions/highContrast/switch"},
        {"frames": 2}
    ]})");
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    // Parsed without exceptions, so a malformed file fails the assertion below with its text
    // shown.
    const json prefs = json::parse(ReadFile(dir / "data" / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << ReadFile(dir / "data" / "prefs.json");
    EXPECT_EQ(prefs["int"]["access_hold_free"], 1) << prefs.dump();
    EXPECT_EQ(prefs["int"]["access_high_contrast"], 1) << prefs.dump();

    // Opens the panel without clicking a switch, so the texts reflect the stored choices.
    o = Run(R"({"steps": [
        {"seconds": 2.5}, {"click": "Canvas/startPanel/setBtn"}, {"frames": 2},
        {"dump": "texts", "paths": ["Canvas/SettingPanel/accessOptions/holdFree/switch/text",
                                    "Canvas/SettingPanel/accessOptions/calmEffects/switch/text",
                                    "Canvas/SettingPanel/accessOptions/highContrast/switch/text"]}
    ]})");
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    // Standard output has to be a single JSON document here; the first dump's value maps each
    // requested path to its text.
    const json texts = json::parse(o.out)["dumps"][0]["value"];
    EXPECT_EQ(texts["Canvas/SettingPanel/accessOptions/holdFree/switch/text"], "ON");
    EXPECT_EQ(texts["Canvas/SettingPanel/accessOptions/calmEffects/switch/text"], "OFF");
    EXPECT_EQ(texts["Canvas/SettingPanel/accessOptions/highContrast/switch/text"], "ON");
}

}  // namespace
}  // namespace apptest

// The panels through the real binary: clearing the stored preferences from the settings panel
// ends the program, and the next start asks for consent again and pays nothing for the absence.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PanelsBinary : public TempDirTest {
  protected:
    fs::path data() const { return dir / "data"; }
    fs::path Script(const std::string& name, const std::string& text) const {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    Outcome Run(const fs::path& script) const {
        return RunGapshot({"--headless", "--set", "publisher.isEurope=true", "--script",
                           script.string(), "--data-dir", data().string()});
    }
};

TEST_F(PanelsBinary, ClearingThePreferencesQuitsAndTheNextStartAsksForConsentAgain) {
    // The bot reaches chapter 6 (an absence pays from chapter 5) outside Europe.
    Outcome o =
        RunGapshot({"--headless", "--autoplay", "--levels", "1-5", "--data-dir", data().string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    // In Europe, with consent given at the first start: clear the preferences.
    const fs::path clear = Script("clear.json", R"({"steps": [
        {"seconds": 2.5}, {"click": "Canvas/startPanel/setBtn"}, {"frames": 2},
        {"click": "Canvas/SettingPanel/europPan/clearBtn"},
        {"click": "Canvas/SettingPanel/europPan/alertPa/trueClear"},
        {"seconds": 1}
    ]})");
    o = Run(clear);
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    const json prefs = json::parse(ReadFile(data() / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << ReadFile(data() / "prefs.json");
    EXPECT_FALSE(prefs["string"].contains("PrevOffLine")) << prefs.dump();
    EXPECT_TRUE(fs::exists(data() / "user.db")) << "the player database is kept";

    // An hour later: the consent panel holds the start; after agreeing no offline reward shows.
    const fs::path next = Script("next.json", R"({"steps": [
        {"clock": 3600}, {"seconds": 0.5},
        {"dump": "texts", "paths": ["Canvas/europeAgree/Card/Title"]},
        {"click": "Canvas/europeAgree/Card/StartBtn"}, {"seconds": 2},
        {"click": "Canvas/startPanel/setBtn"}
    ]})");
    o = Run(next);
    ASSERT_EQ(o.code, 0) << o.out << o.err;  // the settings button was not covered by a reward
    const json result = json::parse(o.out);
    EXPECT_EQ(result["dumps"][0]["value"]["Canvas/europeAgree/Card/Title"], "Your Privacy");
}

}  // namespace
}  // namespace apptest

// The language through the real binary: the first start follows the system's locale, and the
// player's choice in the settings panel outlasts the program.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kHint = "Canvas/startPanel/hint/text";

class LanguageBinary : public TempDirTest {
  protected:
    fs::path data() const { return dir / "data"; }
    // Runs `steps` (a JSON list) and then dumps the home screen's hint; its text, or "" with a
    // test failure when the run failed.
    std::string HintAfter(const std::string& steps, const std::vector<std::string>& env = {}) {
        const fs::path script = dir / "script.json";
        std::ofstream(script) << R"({"steps": [{"seconds": 2.5}, )" << steps
                              << R"({"dump": "texts", "paths": [")" << kHint << R"("]}]})";
        const Outcome o = RunGapshot(
            {"--headless", "--script", script.string(), "--data-dir", data().string()}, env);
        EXPECT_EQ(o.code, 0) << o.out << o.err;
        const json result = json::parse(o.out, nullptr, false);
        if (result.is_discarded()) return "";
        return result["dumps"][0]["value"].value(kHint, "");
    }
    json SavedLanguage() const {
        const json prefs = json::parse(ReadFile(data() / "prefs.json"), nullptr, false);
        if (!prefs.is_object() || !prefs.contains("string")) return json();
        return prefs["string"].value("language", json());
    }
};

TEST_F(LanguageBinary, TheFirstStartFollowsTheLocaleUntilThePlayerChooses) {
    EXPECT_EQ(HintAfter("", {"LANG=zh_CN.UTF-8"}), "按住屏幕开火");
    EXPECT_TRUE(SavedLanguage().is_null()) << "nothing chosen yet";
    EXPECT_EQ(HintAfter("", {"LANG=zh_CN.UTF-8", "LC_ALL=en_US.UTF-8"}), "Press and hold to fire");
    EXPECT_EQ(HintAfter(""), "Press and hold to fire");
}

TEST_F(LanguageBinary, TheChoiceIsShownAtOnceAndSurvivesARestart) {
    const std::string choose = R"({"click": "Canvas/startPanel/setBtn"}, {"frames": 2},
        {"click": "Canvas/SettingPanel/languageRow/zh_cn"}, {"frames": 1},
        {"click": "Canvas/SettingPanel/CloseBtn"}, {"frames": 1}, )";
    EXPECT_EQ(HintAfter(choose), "按住屏幕开火");
    EXPECT_EQ(SavedLanguage(), "zh_cn");
    // The next start, in an English locale, keeps the player's choice.
    EXPECT_EQ(HintAfter("", {"LANG=en_US.UTF-8"}), "按住屏幕开火");
    const std::string back = R"({"click": "Canvas/startPanel/setBtn"}, {"frames": 2},
        {"click": "Canvas/SettingPanel/languageRow/en"}, {"frames": 1}, )";
    EXPECT_EQ(HintAfter(back, {"LANG=zh_CN.UTF-8"}), "Press and hold to fire");
    EXPECT_EQ(SavedLanguage(), "en");
}

}  // namespace
}  // namespace apptest

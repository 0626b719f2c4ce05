// The home screen and the settings panel in both languages through the real binary: every text
// shown has a glyph for each of its characters in some face (no missing-glyph box) and fits its
// rect, as the engine measures it with the fonts the window draws with; and the Chinese home
// screen drawn offscreen shows its texts.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Language {
    const char* locale;
    const char* settingsTitle;
};

class TextsInBothLanguages : public TempDirTest, public ::testing::WithParamInterface<Language> {
  protected:
    std::vector<std::string> LocaleEnv() const {
        return {std::string("LANG=") + GetParam().locale};
    }
};

TEST_P(TextsInBothLanguages, EveryShownTextDrawsWholeAndFits) {
    const fs::path script = dir / "audit.json";
    std::ofstream(script) << R"({"steps": [{"seconds": 2.5},
        {"click": "Canvas/europeAgree/Card/StartBtn"}, {"seconds": 2},
        {"dump": "text_faults", "under": "Canvas"},
        {"click": "Canvas/startPanel/setBtn"}, {"frames": 2},
        {"dump": "text_faults", "under": "Canvas/SettingPanel"},
        {"dump": "texts", "paths": ["Canvas/SettingPanel/title/caption"]},
        {"click": "Canvas/SettingPanel/europPan/clearBtn"}, {"frames": 2},
        {"dump": "text_faults", "under": "Canvas/SettingPanel/europPan/alertPa"}]})";
    const Outcome o = RunGapshot({"--headless", "--set", "publisher.isEurope=true", "--script",
                                  script.string(), "--data-dir", (dir / "data").string()},
                                 LocaleEnv());
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    const json dumps = json::parse(o.out).at("dumps");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[2]["value"]["Canvas/SettingPanel/title/caption"], GetParam().settingsTitle);
    const int minimumTexts[] = {8, 10, -1, 3};
    for (int i : {0, 1, 3}) {
        const json& v = dumps[i]["value"];
        EXPECT_GE(v["texts"].get<int>(), minimumTexts[i]) << dumps[i].dump();
        EXPECT_GT(v["characters"].get<int>(), 0);
        EXPECT_EQ(v["faults"], json::array()) << "step " << dumps[i]["step"];
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsInBothLanguages,
                         ::testing::Values(Language{"zh_CN.UTF-8", "设置"},
                                           Language{"C.UTF-8", "Settings"}),
                         [](const auto& info) { return info.index == 0 ? "Chinese" : "English"; });

class ChineseScreenshot : public TempDirTest {};

TEST_F(ChineseScreenshot, TheHomeScreenShowsItsChineseHint) {
    const fs::path png = dir / "home.png";
    const Outcome o = RunGapshot(
        {"--data-dir", (dir / "data").string(), "--screenshot", png.string(), "--after", "3"},
        {"LANG=zh_CN.UTF-8", "XDG_RUNTIME_DIR=" + dir.string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba(
        stbi_load(png.string().c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_NE(rgba, nullptr) << "no picture at " << png;
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // The hint "按住屏幕开火" sits 620 canvas units (of 1920) above the bottom: its white strokes
    // show in a band 30 pixels high there, and not in the band of road just above it.
    auto whiteShare = [&](int top) {
        long white = 0, all = 0;
        for (int y = top; y < top + 30; ++y)
            for (int x = 270 - 110; x < 270 + 110; ++x, ++all) {
                const unsigned char* p = rgba.get() + 4 * (y * w + x);
                white += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return static_cast<double>(white) / static_cast<double>(all);
    };
    EXPECT_GT(whiteShare(635), 0.02);
    EXPECT_LT(whiteShare(595), 0.002);
}

}  // namespace
}  // namespace apptest

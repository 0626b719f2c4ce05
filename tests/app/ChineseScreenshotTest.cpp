// Every screen a player meets, in both languages, through the real binary: each text shown has a
// glyph for each of its characters in some face (no missing-glyph box) and fits its rect, as the
// engine measures it with the fonts the window draws with. And two Chinese pictures drawn
// offscreen, the home screen and the settings panel, show their texts.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string_view>

#include "TestPaths.h"
#include "tests/app/GapshotProcess.h"
#include "tools/publisher-service/PublisherService.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Language {
    const char* name;
    const char* locale;
    bool chinese;
};

constexpr Language kLanguages[] = {{"Chinese", "zh_CN.UTF-8", true}, {"English", "C.UTF-8", false}};

// What the data folder holds before the screen's run.
enum class Profile {
    kFresh,
    kPlayed,     // the bot has played levels 1 to `levels` (--autoplay)
    kRatingDue,  // fresh, with remote settings that ask for the rating prompt at once
    kSplashDue,  // the promotion splash picture fetched from the publisher's service
    kGameList,   // fresh, with the publisher's service answering for the list of games
};

// A screen (or a few met one after another) and the way a player gets there. In `scenario`,
// {"audit": PATH, "atLeast": n} checks the texts shown under PATH, of which there must be n at
// least (so a screen that did not open fails); every other step is the binary's own. At the end
// of the run, `shown` holds the screen's text in the language of the run.
struct Screen {
    const char* name;
    Profile profile;
    int levels;
    std::vector<std::string> args;
    const char* scenario;
    const char* shown;
    const char* chinese;
    const char* english;
};

// clang-format off
const Screen kScreens[] = {
    {"ConsentHomeAndSettings", Profile::kFresh, 0, {"--set", "publisher.isEurope=true"},
     R"S({"steps": [{"seconds": 2.5}, {"audit": "Canvas/europeAgree", "atLeast": 3},
        {"click": "Canvas/europeAgree/Card/StartBtn"}, {"seconds": 2},
        {"audit": "Canvas", "atLeast": 8},
        {"click": "Canvas/startPanel/setBtn"}, {"frames": 2},
        {"audit": "Canvas/SettingPanel", "atLeast": 10},
        {"click": "Canvas/SettingPanel/europPan/clearBtn"}, {"frames": 2},
        {"audit": "Canvas/SettingPanel/europPan/alertPa", "atLeast": 3}]})S",
     "Canvas/SettingPanel/title/caption", "设置", "Settings"},
    // The clock goes an hour back before the game closes and forward again after it opens.
    {"OfflineReward", Profile::kPlayed, 5, {},
     R"S({"steps": [{"seconds": 1}, {"clock": -3540}, {"restart": true}, {"clock": 3540},
        {"seconds": 2}, {"audit": "Canvas/offlinePanel", "atLeast": 5}]})S",
     "Canvas/offlinePanel/title/caption", "离线奖励", "Offline Reward"},
    // On the first level the clock runs out before the chest's minute: revived, then the chest.
    {"TimeUpChestAndOdds", Profile::kFresh, 0, {"--seed", "7"},
     R"S({"steps": [{"ads": "videoReady"}, {"seconds": 1.5}, {"bot": 3}, {"seconds": 60},
        {"audit": "Canvas/relivePanel", "atLeast": 5},
        {"click": "Canvas/relivePanel/confirm2"}, {"ads": "finishVideo"}, {"seconds": 0.5},
        {"ads": "videoReady"}, {"click": "Canvas/battlePanel/chest/chestBtn"}, {"seconds": 0.5},
        {"audit": "Canvas/chestPopup", "atLeast": 3},
        {"click": "Canvas/chestPopup/odds/button"}, {"frames": 2},
        {"audit": "Canvas/chestPopup/odds/card", "atLeast": 2}], "ads": "scripted"})S",
     "Canvas/chestPopup/title/caption", "宝箱", "Treasure Chest"},
    // No diamonds on a fresh profile: the upgrade offers them for a video, and none is ready.
    {"UpgradePopupAndToasts", Profile::kFresh, 0, {},
     R"S({"steps": [{"ads": "videoUnready"}, {"seconds": 2},
        {"click": "Canvas/startPanel/AllShowPanel/canoonCell/payBtn"}, {"frames": 20},
        {"audit": "Canvas/UpgradePopup", "atLeast": 3}, {"audit": "Canvas/Tips", "atLeast": 1},
        {"seconds": 4}, {"click": "Canvas/UpgradePopup/watchAds_button"}, {"frames": 20},
        {"audit": "Canvas/Tips", "atLeast": 1}], "ads": "scripted"})S",
     "Canvas/UpgradePopup/title/caption", "免费钻石", "Free Diamonds"},
    // The first level gives the first drone, then the finish panel with the wheel.
    {"WeaponNoticeWheelAndOdds", Profile::kFresh, 0, {},
     R"S({"steps": [{"seconds": 2.5}, {"bot": 90, "until": "Canvas/UnlockWeapon"}, {"seconds": 1},
        {"audit": "Canvas/UnlockWeapon", "atLeast": 3},
        {"click": "Canvas/UnlockWeapon/confirm"}, {"bot": 5, "until": "Canvas/FinishPanel"},
        {"seconds": 1}, {"audit": "Canvas/FinishPanel", "atLeast": 20},
        {"click": "Canvas/FinishPanel/panel/turntable/odds/button"}, {"frames": 2},
        {"audit": "Canvas/FinishPanel/panel/turntable/odds/card", "atLeast": 2}]})S",
     "Canvas/FinishPanel/panel/title/caption", "胜利！", "Victory!"},
    // The guides of the first three levels, each as the player first sees it.
    {"TutorialGuides", Profile::kFresh, 0, {},
     R"S({"steps": [{"seconds": 2.5}, {"audit": "Canvas/guidePanel(Clone)", "atLeast": 1},
        {"bot": 90, "until": "Canvas/FinishPanel"}, {"seconds": 1},
        {"click": "Canvas/FinishPanel/panel/confirm"}, {"seconds": 3},
        {"audit": "Canvas/guidePanel(Clone)/guide2", "atLeast": 1},
        {"bot": 90, "until": "Canvas/FinishPanel"}, {"seconds": 1},
        {"click": "Canvas/FinishPanel/panel/confirm"}, {"seconds": 3},
        {"audit": "Canvas/guidePanel(Clone)/guide3/step1", "atLeast": 1},
        {"click": "Canvas/startPanel/AllShowPanel/shop"}, {"seconds": 1},
        {"audit": "Canvas/guidePanel(Clone)/guide3/step2", "atLeast": 1}]})S",
     "Canvas/guidePanel(Clone)/guide3/step2/hint/text",
     "解锁这把新炮！", "Unlock this new gun!"},
    // Level 3 won: the home screen announces the weapon panel; level 4 has the laser guide.
    {"UnlockAnnouncementAndLaserGuide", Profile::kPlayed, 2, {},
     R"S({"steps": [{"seconds": 2}, {"bot": 90, "until": "Canvas/FinishPanel"}, {"seconds": 1},
        {"click": "Canvas/FinishPanel/panel/confirm"}, {"frames": 30},
        {"audit": "Canvas/startPanel/AllShowPanel/Panel/unlockAlert", "atLeast": 1},
        {"bot": 120, "until": "Canvas/guidePanel(Clone)/guide4"}, {"frames": 2},
        {"audit": "Canvas/guidePanel(Clone)/guide4", "atLeast": 1}]})S",
     "Canvas/startPanel/AllShowPanel/Panel/unlockAlert/text", "解锁火炮", "Unlocked Gun"},
    // The third gun takes three videos; the bot watched one on the way.
    {"WeaponPanelAndGunNotice", Profile::kPlayed, 3, {},
     R"S({"steps": [{"ads": "videoReady"}, {"seconds": 2},
        {"click": "Canvas/startPanel/AllShowPanel/rightBtns/upgradeBtn"}, {"seconds": 0.6},
        {"audit": "Canvas/upgradePanel", "atLeast": 12},
        {"click": "Canvas/upgradePanel/scroll/Viewport/Content/item3/buySub/vedioBtn"},
        {"seconds": 0.5}, {"ads": "finishVideo"}, {"seconds": 1}, {"ads": "videoReady"},
        {"seconds": 1.5},
        {"click": "Canvas/upgradePanel/scroll/Viewport/Content/item3/buySub/vedioBtn"},
        {"seconds": 0.5}, {"ads": "finishVideo"}, {"seconds": 1},
        {"audit": "Canvas/unlockGun", "atLeast": 2}], "ads": "scripted"})S",
     "Canvas/unlockGun/title/caption", "恭喜获得", "You Got"},
    // Holding the finger down on level 13 sends a bullet into a guard.
    {"WreckAndWatch", Profile::kPlayed, 12, {},
     R"S({"steps": [{"seconds": 2}, {"press": "touch"}, {"seconds": 12},
        {"audit": "Canvas/relivePanel", "atLeast": 6},
        {"click": "Canvas/relivePanel/watch"}, {"seconds": 1}, {"audit": "Canvas", "atLeast": 5},
        {"seconds": 4}, {"audit": "Canvas/relivePanel", "atLeast": 5}]})S",
     "Canvas/relivePanel/cause", "火炮被摧毁了！", "Your cannon was destroyed!"},
    {"ShopCards", Profile::kPlayed, 12, {},
     R"S({"steps": [{"seconds": 2}, {"click": "Canvas/startPanel/AllShowPanel/shop"},
        {"seconds": 0.6}, {"audit": "Canvas/ShopPanel", "atLeast": 20},
        {"drag": "Canvas/ShopPanel/panel/slider", "by": [-300, 0]}, {"seconds": 1},
        {"audit": "Canvas/ShopPanel", "atLeast": 20},
        {"click": "Canvas/ShopPanel/panel/down/uav1/button"}, {"seconds": 1},
        {"audit": "Canvas/ShopPanel", "atLeast": 20},
        {"click": "Canvas/ShopPanel/panel/down/uav2/button"}, {"seconds": 1},
        {"audit": "Canvas/ShopPanel", "atLeast": 20}]})S",
     "Canvas/ShopPanel/panel/title/caption", "商店", "Shop"},
    {"StageList", Profile::kPlayed, 12, {},
     R"S({"steps": [{"seconds": 2}, {"click": "Canvas/startPanel/stage"}, {"seconds": 1},
        {"audit": "Canvas/StagePanel", "atLeast": 15}]})S",
     "Canvas/StagePanel/panel/title/caption", "选择关卡", "Select Stage"},
    {"RatingAndFeedback", Profile::kRatingDue, 0, {},
     R"S({"steps": [{"seconds": 1.5}, {"audit": "RateCanvas", "atLeast": 4},
        {"click": "RateCanvas/BackgroundPanel/RatePanel/DisLikeButton"}, {"seconds": 1},
        {"audit": "RateCanvas", "atLeast": 5}]})S",
     "RateCanvas/BackgroundPanel/Suggestion/SendButton/text", "发送", "Send"},
    // A day after the first start the splash shows; it counts down and the game opens.
    {"PromotionSplash", Profile::kSplashDue, 0, {},
     R"S({"steps": [{"seconds": 0.5}, {"clock": 90000}, {"restart": true}, {"seconds": 0.5},
        {"audit": "Canvas/PromoSplash", "atLeast": 2}, {"seconds": 8}]})S",
     "Canvas/startPanel/stage/caption", "关卡选择", "Stages"},
    // The list of games as it opens, before the service answers.
    {"GameList", Profile::kGameList, 0, {},
     R"S({"steps": [{"seconds": 1.5},
        {"click": "Canvas/startPanel/GameCenterBar/GameCenterButton"}, {"frames": 1},
        {"audit": "GameCenter", "atLeast": 2}]})S",
     "GameCenter/GameCenterCanvas/Window/Header/text", "更多游戏", "More Games"},
};
// clang-format on

class TextsInBothLanguages : public TempDirTest,
                             public ::testing::WithParamInterface<std::tuple<Language, Screen>> {
  protected:
    const Language& language() const { return std::get<0>(GetParam()); }
    const Screen& screen() const { return std::get<1>(GetParam()); }
    fs::path data() const { return dir / "data"; }

    // Readies the data folder; returns the command line's further options.
    std::vector<std::string> Prepare() {
        std::vector<std::string> args = screen().args;
        switch (screen().profile) {
            case Profile::kFresh:
                break;
            case Profile::kPlayed: {
                const Outcome o =
                    RunGapshot({"--headless", "--autoplay", "--levels",
                                "1-" + std::to_string(screen().levels), "--data-dir", data()});
                EXPECT_EQ(o.code, 0) << o.out << o.err;
                break;
            }
            case Profile::kRatingDue: {
                const std::string packaged =
                    ReadFile(fs::path(GAPSHOT_SOURCE_DIR) / "assets/JsonData/td_CloudData.json");
                fs::create_directories(dir / "cloud");
                std::ofstream(dir / "cloud" / "td_CloudData.json")
                    << std::regex_replace(packaged, std::regex(R"("C_RatePanelLevel":\s*\d+)"),
                                          "\"C_RatePanelLevel\": 0");
                args.insert(args.end(),
                            {"--set", "publisher.cloudFolder=" + (dir / "cloud").string()});
                break;
            }
            case Profile::kSplashDue:
                args.insert(args.end(),
                            {"--set", "promo.splash=true", "--set",
                             "recommend.rulesUrl=" + StartService() + "/recommend/rules"});
                // The first start caches the rules and a later one fetches the picture (a busy
                // machine may end a short run before a transfer: a few runs).
                for (int run = 0; run < 6 && !fs::exists(data() / "splash.png"); ++run) {
                    std::vector<std::string> first{"--headless", "--frames", "600", "--data-dir",
                                                   data()};
                    first.insert(first.end(), args.begin(), args.end());
                    EXPECT_EQ(RunGapshot(first).code, 0);
                }
                EXPECT_TRUE(fs::exists(data() / "splash.png"));
                break;
            case Profile::kGameList:
                args.insert(args.end(),
                            {"--set", "recommend.gameCenterBaseUrl=" + StartService() + "/"});
                break;
        }
        return args;
    }

    std::string StartService() {
        std::string error;
        EXPECT_TRUE(publisher_service::WriteSampleFolder((dir / "service").string(), &error))
            << error;
        service = std::make_unique<publisher_service::PublisherService>(
            publisher_service::ServiceConfig{(dir / "service").string(), "k%m!r*t+"});
        EXPECT_GT(service->Start(), 0);
        return service->BaseUrl();
    }

    std::unique_ptr<publisher_service::PublisherService> service;
};

TEST_P(TextsInBothLanguages, EveryShownTextDrawsWholeAndFits) {
    const std::vector<std::string> extra = Prepare();
    if (HasFailure()) return;

    // The audits become the binary's text_faults dumps; the run ends on the screen's own text.
    json scenario = json::parse(screen().scenario);
    std::map<size_t, int> atLeast;  // step -> the texts its audit must find
    json& steps = scenario["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].contains("audit")) continue;
        atLeast[i] = steps[i].value("atLeast", 1);
        steps[i] = {{"dump", "text_faults"}, {"under", steps[i]["audit"]}};
    }
    steps.push_back({{"dump", "texts"}, {"paths", {screen().shown}}});
    std::ofstream(dir / "screen.json") << scenario.dump();

    std::vector<std::string> args{"--headless", "--script", (dir / "screen.json").string(),
                                  "--data-dir", data().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome o = RunGapshot(args, {std::string("LANG=") + language().locale});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    const json dumps = json::parse(o.out).at("dumps");
    ASSERT_EQ(dumps.size(), atLeast.size() + 1) << o.out;
    for (const json& d : dumps) {
        const auto audit = atLeast.find(d["step"].get<size_t>());
        if (audit == atLeast.end()) continue;
        const json& v = d["value"];
        EXPECT_GE(v["texts"].get<int>(), audit->second) << "step " << audit->first << ": " << v;
        EXPECT_GT(v["characters"].get<int>(), 0) << "step " << audit->first;
        EXPECT_EQ(v["faults"], json::array()) << "step " << audit->first;
    }
    EXPECT_EQ(dumps.back()["value"][screen().shown],
              language().chinese ? screen().chinese : screen().english);
}

// Named in the test's name; gtest would print the bytes.
void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

INSTANTIATE_TEST_SUITE_P(Screens, TextsInBothLanguages,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A Chinese text drawn by the window: white strokes in a band 30 pixels high where the text sits,
// none in a band beside or above it (where the same text in English would reach, or the road).
struct Picture {
    const char* name;
    const char* steps;                 // the scenario's steps before the picture, "" for none
    int textTop, textLeft, textRight;  // the band the Chinese strokes fill, in pixels from the top
    int cleanTop, cleanLeft, cleanRight;  // a band of the same height with none of them
};

const Picture kPictures[] = {
    // The hint "按住屏幕开火" sits 620 canvas units (of 1920) above the bottom; the road is above.
    {"HomeHint", "", 635, 160, 380, 595, 160, 380},
    // The settings title "设置" on its red ribbon; "Settings" would reach further left.
    {"SettingsTitle", R"([{"seconds": 2.5}, {"click": "Canvas/startPanel/setBtn"}, {"frames": 2}])",
     58, 240, 300, 58, 200, 235},
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

class ChineseScreenshot : public TempDirTest, public ::testing::WithParamInterface<Picture> {};

TEST_P(ChineseScreenshot, ShowsItsChineseText) {
    const Picture& p = GetParam();
    const fs::path png = dir / "shot.png";
    std::vector<std::string> args{"--data-dir",   (dir / "data").string(),
                                  "--screenshot", png.string(),
                                  "--after",      *p.steps ? "0.6" : "3"};
    if (*p.steps) {
        std::ofstream(dir / "steps.json") << R"({"steps": )" << p.steps << "}";
        args.insert(args.end(), {"--script", (dir / "steps.json").string()});
    }
    const Outcome o = RunGapshot(args, {"LANG=zh_CN.UTF-8", "XDG_RUNTIME_DIR=" + dir.string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba(
        stbi_load(png.string().c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_NE(rgba, nullptr) << "no picture at " << png;
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    auto whiteShare = [&](int top, int left, int right) {
        long white = 0, all = 0;
        for (int y = top; y < top + 30; ++y)
            for (int x = left; x < right; ++x, ++all) {
                const unsigned char* px = rgba.get() + 4 * (y * w + x);
                white += px[0] > 200 && px[1] > 200 && px[2] > 200;
            }
        return static_cast<double>(white) / static_cast<double>(all);
    };
    EXPECT_GT(whiteShare(p.textTop, p.textLeft, p.textRight), 0.02);
    EXPECT_LT(whiteShare(p.cleanTop, p.cleanLeft, p.cleanRight), 0.002);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ChineseScreenshot, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/CallRecorder.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
#include "game/ads/FlurryTools.h"
#include "game/publisher/TarnwickSDK.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/PublisherStandIns.h"

using namespace engine;
using Script::Utils::FlurryTools;

namespace {

class FlurryToolsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        plugins::RegisterAndroidFrameworkStandIns();
        plugins::RegisterPublisherStandIns();
        TarnwickSDK::Core();
        CallRecorder::Start();
    }

    // What reached the SDK class, as "method args...".
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const JavaCall& c : CallRecorder::Calls()) {
            // Keeps static calls on the SDK class and drops the rest, such as calls on other Java
            // classes, so the expected lists hold nothing but what the SDK was told.
            if (c.kind != JavaCallKind::Static || c.className != TarnwickLumoSDKCore::SdkClass)
                continue;
            std::string s = c.member;
            // Describe quotes text, writes a map as {cost=60} and a missing object as null. A
            // ready chest page thus reads: logAdvReady "CHESTBOX" "reward" 1.
            for (const JavaValue& a : c.args)
                s += " " + a.Describe();
            out.push_back(s);
        }
        return out;
    }

    static FlurryTools& F() { return FlurryTools::Instance(); }
};

using Lines = std::vector<std::string>;

TEST_F(FlurryToolsTest, AnEventWithAParameterSendsItsJsonAndAOneEntryMap) {
    F().FlurryLogEvent(FlurryTools::Diamond_cost, FlurryTools::KEY_cost, 60);
    EXPECT_EQ(Sent(), (Lines{R"(logCustomEvent "Diamond_cost" "{"key":"cost","value":60}")",
                             R"(logByFlurry "Diamond_cost" {cost=60})"}));
    // The text form shows the map's content but not the Java parameter types, so the signature is
    // checked separately: a String and a HashMap, returning void.
    const auto flurry = CallRecorder::Calls("logByFlurry");
    ASSERT_EQ(flurry.size(), 1u);
    EXPECT_EQ(flurry[0].signature, "(Ljava/lang/String;Ljava/util/HashMap;)V");
}

TEST_F(FlurryToolsTest, AnEventWithoutAParameterSendsAnEmptyTextAndNoMap) {
    F().FlurryLogEvent(FlurryTools::Use_skill);
    // An empty parameter name counts as no parameter: the value 5 is dropped, and the calls have
    // the same form as for the event above.
    F().FlurryLogEvent("Diamond_resurrection", "", 5);
    EXPECT_EQ(Sent(), (Lines{R"(logCustomEvent "Use skill" "")", R"(logByFlurry "Use skill")",
                             R"(logCustomEvent "Diamond_resurrection" "")",
                             R"(logByFlurry "Diamond_resurrection")"}));
}

TEST_F(FlurryToolsTest, FailuresOfNamedEventsAreLoggedAndTheGameGoesOn) {
    JavaClassRegistry::Register(JavaClassDef(TarnwickLumoSDKCore::SdkClass));  // no methods
    F().FlurryLogEvent(FlurryTools::OPEN_APP);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "java.lang.NoSuchMethodError"));
    // The funnel reports are not guarded: their failure reaches the caller.
    EXPECT_THROW(F().AdvClose(FlurryTools::CHESTBOX, false), AndroidJavaException);
}

// One funnel report and the full list of lines it must produce; what is printed when the
// comparison fails.
struct ReportCase {
    const char* what;
    std::function<void(FlurryTools&)> report;
    Lines sent;
};

// ITEMUNLOCK, ITEMUPGRADE and RESURRECTION have mirrors, named PLAY_ITEMS, PLAY_MAIN and
// PLAY_RESURRECTION. The ending tells the stage: _nm for the page, _ck for the click, _py for the
// content and _ov for the reward. Content clicks and closes send no mirror even for these
// placements. The last flag selects "interstitial" when true and "reward" when false.
TEST_F(FlurryToolsTest, FunnelReportsSendTheirMirrorOnlyForThreePlacements) {
    const ReportCase cases[] = {
        {"chest page",
         [](FlurryTools& f) { f.AdvPageShow("CHESTBOX", true, false); },
         {R"(logAdvReady "CHESTBOX" "reward" 1)"}},
        {"unlock page",
         [](FlurryTools& f) { f.AdvPageShow("ITEMUNLOCK", false, false); },
         {R"(logAdvReady "ITEMUNLOCK" "reward" 0)", R"(logCustomEvent "PLAY_ITEMS_nm" "")",
          R"(logByFlurry "PLAY_ITEMS_nm")"}},
        {"interstitial page",
         [](FlurryTools& f) { f.AdvPageShow("CHAPTEREND", true, true); },
         {R"(logAdvReady "CHAPTEREND" "interstitial" 1)"}},
        {"upgrade click",
         [](FlurryTools& f) { f.AdvShowClick("ITEMUPGRADE", false); },
         {R"(logAdvOpen "ITEMUPGRADE" "reward")", R"(logCustomEvent "PLAY_MAIN_ck" "")",
          R"(logByFlurry "PLAY_MAIN_ck")"}},
        {"revive content",
         [](FlurryTools& f) { f.AdvContentShow("RESURRECTION", false); },
         {R"(logAdvContentShow "RESURRECTION" "reward")",
          R"(logCustomEvent "PLAY_RESURRECTION_py" "")", R"(logByFlurry "PLAY_RESURRECTION_py")"}},
        {"unlock rewarded",
         [](FlurryTools& f) { f.AdvRewarded("ITEMUNLOCK"); },
         {R"(logAdvRewarded "ITEMUNLOCK")", R"(logCustomEvent "PLAY_ITEMS_ov" "")",
          R"(logByFlurry "PLAY_ITEMS_ov")"}},
        {"double rewarded",
         [](FlurryTools& f) { f.AdvRewarded("DOUBLE_REWARD"); },
         {R"(logAdvRewarded "DOUBLE_REWARD")"}},
        {"click has no mirror",
         [](FlurryTools& f) { f.AdvContentClick("ITEMUNLOCK", false); },
         {R"(logAdvContentClick "ITEMUNLOCK" "reward")"}},
        {"close has no mirror",
         [](FlurryTools& f) { f.AdvClose("RESURRECTION", true); },
         {R"(logAdvClose "RESURRECTION" "interstitial")"}},
    };
    for (const ReportCase& c : cases) {
        // The cases share one recorder, so without clearing it each comparison would also see the
        // lines of the cases before.
        CallRecorder::Clear();
        c.report(F());
        EXPECT_EQ(Sent(), c.sent) << c.what;
    }
}

// Starting a battle and opening the app send a named event before their own SDK call, while
// winning sends just logQuestCompleted. Losing chapter 7 sends the chapter twice: as the parameter
// of Fail_num and as the first argument of logQuestFailed, where the second number, 2, follows
// later.
TEST_F(FlurryToolsTest, LevelReports) {
    F().BattleStart(3);
    F().BattleWin(4);
    F().BattleLose(7, 2);
    F().DC_OPEN_APP();
    EXPECT_EQ(
        Sent(),
        (Lines{R"(logCustomEvent "Number_of_General_Administration" "")",
               R"(logByFlurry "Number_of_General_Administration")", "logQuestBegin 3",
               "logQuestCompleted 4", R"(logCustomEvent "Fail_num" "{"key":"chapter","value":7}")",
               R"(logByFlurry "Fail_num" {chapter=7})",
               R"(logQuestFailed 7 "main" null "chapter" 2 -1)", R"(logCustomEvent "Open_App" "")",
               R"(logByFlurry "Open_App")", "logMainPageShow"}));
}

// The numbers in the names are shifted: diamonds use the level minus 1 (4 gives 03), videos the
// level plus 2 (4 gives 06), and upgrades the level plus 6 (1 gives 07). Upgrade 12 gives 18
// without a zero, but diamonds 12 gives 011, so the zero there is a fixed prefix and not padding
// to two digits.
TEST_F(FlurryToolsTest, NamesBuiltFromNumbers) {
    EXPECT_EQ(FlurryTools::UnlockByDiamondsEvent(4), "Unlock bomb_03");
    EXPECT_EQ(FlurryTools::UnlockByVideosEvent(4), "Unlock bomb_06");
    EXPECT_EQ(FlurryTools::UpgradeEvent(12), "Unlock bomb_18");
    EXPECT_EQ(FlurryTools::UpgradeEvent(1), "Unlock bomb_07");
    EXPECT_EQ(FlurryTools::UnlockByDiamondsEvent(12), "Unlock bomb_011");
    EXPECT_EQ(FlurryTools::LevelEvent(12), "level_12");
    // A placement without a mirror gives an empty name, not an error.
    EXPECT_EQ(FlurryTools::RewardedMirror("OFFLINE_REWARD"), "");
    EXPECT_EQ(FlurryTools::PageShowMirror("RESURRECTION"), "PLAY_RESURRECTION_nm");
}

}  // namespace

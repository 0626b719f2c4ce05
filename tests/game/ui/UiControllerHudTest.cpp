// The interface controller's home screen and battle HUD, driven as the battle drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AdsSeams.h"
#include "game/data/BattleBuff.h"
#include "game/framework/EventMgr.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using hudtest::HudTest;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

class UiControllerHudTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        Player().diamaond = 120;
        Player().starsNow = 9;
        StartInterface();
    }
    void StartBattle() {
        h.PressTouch();
        h.Step(1);
    }
    engine::Button* LaserButton() const { return Part<engine::Button>("battlePanel/laserBtn"); }
    float Fill(const std::string& path) const { return Part<Image>(path)->fillAmount(); }
};

TEST_F(UiControllerHudTest, FirstFrameShowsTheHomeScreenWithThePlayersCounters) {
    EXPECT_TRUE(Shown("startPanel"));
    for (const char* hidden :
         {"battlePanel", "FailPanel", "relivePanel", "upgradePanel", "startPanel/noAdBtn"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_FALSE(At("battlePanel/hitShow")->activeSelf());
    EXPECT_EQ(TextOf("startPanel/stage_num"), "STAGE 7");
    EXPECT_EQ(TextOf("Panel/diamond/count"), "120");
    EXPECT_EQ(TextOf("Panel/star/count"), "9");
    EXPECT_EQ(battle->gameState, 1);
    EXPECT_FALSE(ui->fireStart);
    // The strip of the level in hand is drawn.
    EXPECT_EQ(TextOf("battlePanel/stageParent/0/num"), "6");
}

TEST_F(UiControllerHudTest, ATouchStartsTheBattleAndMovesTheCameraToTheBattleView) {
    StartBattle();

    EXPECT_TRUE(ui->fireStart);
    EXPECT_EQ(battle->gameState, 2);
    EXPECT_FALSE(Shown("startPanel"));
    EXPECT_TRUE(Shown("battlePanel"));
    EXPECT_FALSE(Shown("battlePanel/laserBtn/showx"));
    EXPECT_FALSE(LaserButton()->interactable());
    EXPECT_FLOAT_EQ(Fill("battlePanel/laserBtn/timeProgress"), 1);
    const int skillIcon = Dm().GetItemConfig(Player().gunNowId)->skillIcon;
    EXPECT_EQ(SpriteName("battlePanel/laserBtn"), "icon" + std::to_string(skillIcon));
    EXPECT_EQ(Analytics(),
              (std::vector<std::string>{R"(logCustomEvent "Number_of_General_Administration" "")",
                                        R"(logByFlurry "Number_of_General_Administration")",
                                        "logQuestBegin 7"}));

    h.StepSeconds(0.45f);
    const engine::Vec3 p = camera->transform()->localPosition();
    EXPECT_NEAR(p.y, 10.69f, 1e-3f);
    EXPECT_NEAR(p.z, -7.85f, 1e-3f);
    const engine::Vec3 ahead = camera->transform()->localRotation() * engine::kVecForward;
    EXPECT_NEAR(ahead.y, -0.5f, 1e-3f);  // looks down 30 degrees
}

TEST_F(UiControllerHudTest, TouchesDuringABattleAndStartsOffTheHomeScreenDoNothing) {
    StartBattle();
    h.ReleaseTouch();
    h.Step(1);
    // Even with the home screen back on top, a touch while firing starts nothing.
    At("startPanel")->SetActive(true);
    battle->gameState = 7;
    StartBattle();
    EXPECT_TRUE(Shown("startPanel"));
    EXPECT_EQ(battle->gameState, 7);

    ui->fireStart = false;
    At("startPanel")->SetActive(false);
    ui->BattleStart();
    EXPECT_EQ(battle->gameState, 7);
    EXPECT_FALSE(ui->fireStart);
}

TEST_F(UiControllerHudTest, TowerTimeTextAndLowTimeWarning) {
    StartBattle();
    struct Case {
        float left;
        const char* text;
        bool warning;
    };
    // Whole seconds are taken with halves to the even neighbour, so 9.6 s still reads 10.
    const Case cases[] = {{10.4f, "10s", false},
                          {9.6f, "10s", false},
                          {9.4f, "9s", true},
                          {10.0f, "10s", false},
                          {37.2f, "37s", false}};
    for (const Case& c : cases) {
        ui->RefreshTowerTime(c.left, 40);
        EXPECT_EQ(TextOf("battlePanel/bloodBg/timeBg/time_text"), c.text) << c.left;
        EXPECT_FLOAT_EQ(Fill("battlePanel/bloodBg/timeBg/time_progress"), c.left / 40) << c.left;
        EXPECT_EQ(ui->towerTimeFirstReach, c.warning) << c.left;
        EXPECT_EQ(Shown("Warning"), c.warning) << c.left;
        EXPECT_EQ(Shown("battlePanel/time/time_text"), c.warning) << c.left;
        const Color colour = c.warning ? Color::Red() : Color::White();
        EXPECT_EQ(Part<Text>("battlePanel/bloodBg/timeBg/time_text")->color, colour) << c.left;
        EXPECT_EQ(Part<Image>("battlePanel/bloodBg/timeBg/time_progress")->color, colour) << c.left;
    }
}

// The clock is refreshed every frame; its text, colour and warning must follow every value it
// takes: a countdown frame by frame through the last ten seconds to zero and a frame past it, a
// revive's ten extra seconds, and a new tower's full clock and then its own allowance.
TEST_F(UiControllerHudTest, TheClockTextFollowsEveryFrameThroughAReviveAndANewTower) {
    StartBattle();
    struct Run {
        float from, to;  // by frames of 1/60 s; a run of one value when equal
    };
    const Run runs[] = {{12.3f, -0.03f}, {-0.0f, -0.0f}, {10.0f, 7.9f},
                        {40.0f, 40.0f},  {25.0f, 23.4f}, {9.6f, 9.6f}};
    std::vector<float> clock;
    for (const Run& r : runs)
        for (float v = r.from; clock.push_back(v), v > r.to; v -= 1.0f / 60.0f) {
        }
    char expected[32];
    for (const float left : clock) {
        h.Step();  // the warning's onsets keep a gap in real time
        ui->RefreshTowerTime(left, 40);
        std::snprintf(expected, sizeof expected, "%.0fs", left > 0 ? left : 0.0f);
        ASSERT_EQ(TextOf("battlePanel/bloodBg/timeBg/time_text"), expected) << left;
        const float second = std::nearbyint(left);
        const Color colour = second < 10 ? Color::Red() : Color::White();
        ASSERT_EQ(Part<Text>("battlePanel/bloodBg/timeBg/time_text")->color, colour) << left;
        ASSERT_EQ(Shown("Warning"), second > 0 && second < 10) << left;
    }
}

// The big digit is the clock's own second: it counts down with the clock, holds while a panel
// holds the clock, and always agrees with the clock text.
TEST_F(UiControllerHudTest, TheLastTenSecondsCountDownWithTheClock) {
    StartBattle();
    const std::string big = "battlePanel/time/time_text";
    const std::string clockText = "battlePanel/bloodBg/timeBg/time_text";
    float left = 9.4f;
    bool running = true;
    // One frame of the clock: it moves only while running, as the battle manager's does.
    auto frame = [&] {
        h.Step();
        if (running) left -= 1.0f / 60.0f;
        ui->RefreshTowerTime(left, 40);
    };
    auto frames = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            frame();
    };
    auto agree = [&] { EXPECT_EQ(TextOf(big) + "s", TextOf(clockText)) << left; };
    ui->RefreshTowerTime(left, 40);
    frame();
    EXPECT_EQ(TextOf(big), "9");
    frames(0.5f);
    EXPECT_LT(At(big)->transform()->localScale().x, 0.9f);  // shrinking towards 0.7
    frames(0.5f);
    EXPECT_EQ(TextOf(big), "8");
    EXPECT_GT(At(big)->transform()->localScale().x, 0.9f);  // back to full size for each digit
    agree();
    // A panel holds the clock for four seconds: the digit holds too.
    running = false;
    frames(4);
    EXPECT_EQ(TextOf(big), "8");
    agree();
    running = true;
    frames(2.5f);
    agree();
    EXPECT_EQ(TextOf(big), "6");
    frames(5.2f);
    EXPECT_EQ(TextOf(big), "1");
    EXPECT_TRUE(Shown(big));
    agree();
    frames(0.5f);
    EXPECT_FALSE(Shown(big));  // the clock reads 0s: the countdown is over
}

TEST_F(UiControllerHudTest, RunningOutHidesTheWarningButKeepsTheRedClock) {
    StartBattle();
    ui->RefreshTowerTime(5, 40);
    ui->RefreshTowerTime(0, 40);
    EXPECT_FALSE(Shown("Warning"));
    EXPECT_FALSE(Shown("battlePanel/time/time_text"));
    EXPECT_TRUE(ui->towerTimeFirstReach);
    EXPECT_EQ(Part<Text>("battlePanel/bloodBg/timeBg/time_text")->color, Color::Red());
    // A clock a frame past zero does not read as negative.
    ui->RefreshTowerTime(-0.02f, 40);
    EXPECT_EQ(TextOf("battlePanel/bloodBg/timeBg/time_text"), "0s");

    ui->RefreshTowerTime(5, 40);
    ui->StopTowerTime();
    EXPECT_FALSE(Shown("Warning"));
    EXPECT_FALSE(Shown("battlePanel/time/time_text"));
    h.StepSeconds(2);
    EXPECT_FALSE(Shown("battlePanel/time/time_text"));  // the countdown stays stopped
}

TEST_F(UiControllerHudTest, FloorBarColoursLabelAndScale) {
    StartBattle();
    const auto& colours = Dm().bloodColor;
    auto* front = Part<Image>("battlePanel/bloodBg/bloodPrc");
    auto* back = Part<Image>("battlePanel/bloodBg/ColorBg");
    GameObject* bar = At("battlePanel/bloodBg");

    // A new tower of five floors: a random front colour, the next floor's colour behind it.
    ui->updateTowerBlood(1, 5, 4, 12);
    EXPECT_EQ(TextOf("battlePanel/bloodBg/floorText"), "4F");
    EXPECT_EQ(TextOf("battlePanel/bloodBg/blood_num"), "12");
    EXPECT_TRUE(Shown("battlePanel/bloodBg/ColorBg"));
    ASSERT_GE(ui->nextColor, 0);
    ASSERT_LT(ui->nextColor, 8);
    EXPECT_EQ(back->color, colours[static_cast<size_t>(ui->nextColor)]);
    EXPECT_NE(std::find(colours.begin(), colours.end(), front->color), colours.end());
    bar->transform()->setLocalScale({0, 0, 0});
    ui->updateTowerBlood(1, 5, 4, 12);
    h.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 1);

    // A hit tweens the fill over a tenth of a second.
    ui->updateTowerBlood(0.5f, 5, 1, 6);
    h.StepSeconds(0.12f);
    EXPECT_FLOAT_EQ(front->fillAmount(), 0.5f);
    EXPECT_EQ(TextOf("battlePanel/bloodBg/blood_num"), "6");

    // A broken floor: the front takes the colour that waited behind it.
    const int waiting = ui->nextColor;
    ui->updateTowerBlood(1, 4, 2, 12);
    EXPECT_EQ(front->color, colours[static_cast<size_t>(waiting)]);
    EXPECT_EQ(TextOf("battlePanel/bloodBg/floorText"), "3F");
    EXPECT_FLOAT_EQ(front->fillAmount(), 0.5f);  // the fill is the tower's to set
    EXPECT_TRUE(Shown("battlePanel/bloodBg/ColorBg"));

    // Two floors left: nothing behind the last one.
    ui->updateTowerBlood(1, 2, 2, 12);
    EXPECT_EQ(TextOf("battlePanel/bloodBg/floorText"), "1F");
    EXPECT_FALSE(Shown("battlePanel/bloodBg/ColorBg"));

    // The last floor: the bar folds away.
    ui->updateTowerBlood(1, 1, 3, 12);
    h.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 0);
}

TEST_F(UiControllerHudTest, TowerDotsShowClearedAndRemainingTowers) {
    ui->updateBattleStage(3, 1);
    for (int i = 0; i < 5; ++i) {
        const std::string dot = "battlePanel/stageInfo/" + std::to_string(i);
        EXPECT_EQ(At(dot)->activeSelf(), i < 3) << i;
        EXPECT_EQ(SpriteName(dot), i < 1 ? "finsp" : "nosp") << i;
    }
}

TEST_F(UiControllerHudTest, FiveLevelStrip) {
    struct Case {
        int level;
        const char* texts[4];
        int lit;  // the lit one of the first four slots, -1 for none
        bool fifthLit;
    };
    const Case cases[] = {
        {10, {"6", "7", "8", "9"}, -1, true},
        {7, {"6", "7", "8", "9"}, 1, false},
        {5, {"1", "2", "3", "4"}, -1, true},
        {11, {"11", "12", "13", "14"}, 0, false},
    };
    for (const Case& c : cases) {
        ui->updateBattleStageState(c.level);
        for (int i = 0; i < 4; ++i) {
            const std::string slot = "battlePanel/stageParent/" + std::to_string(i);
            EXPECT_EQ(TextOf(slot + "/num"), c.texts[i]) << c.level << " slot " << i;
            EXPECT_EQ(SpriteName(slot), i == c.lit ? "active" : "inactive") << c.level;
            EXPECT_EQ(Part<Text>(slot + "/num")->color,
                      i == c.lit ? Color::Black() : Color::White())
                << c.level << " slot " << i;
        }
        EXPECT_EQ(SpriteName("battlePanel/stageParent/4"), c.fifthLit ? "active" : "inactive");
        EXPECT_EQ(Part<Text>("battlePanel/stageParent/4/num")->color,
                  c.fifthLit ? Color::Black() : Color::White());
    }
}

TEST_F(UiControllerHudTest, TheStripMarksTheFirstBossesOnlyForNewPlayers) {
    struct Case {
        int chapter;
        bool stage2, stage5;
    };
    for (const Case& c : {Case{1, true, true}, Case{2, false, true}, Case{6, false, false}}) {
        Player().chapter = c.chapter;
        ui->updateBattleStageState(7);
        EXPECT_EQ(At("battlePanel/stageParent/stage2")->activeSelf(), c.stage2) << c.chapter;
        EXPECT_EQ(At("battlePanel/stageParent/stage5")->activeSelf(), c.stage5) << c.chapter;
    }
}

TEST_F(UiControllerHudTest, ComboTiers) {
    struct Case {
        int count;
        int tier;
    };
    for (const Case& c : {Case{19, 1}, Case{20, 2}, Case{59, 3}, Case{60, 4}, Case{200, 4}}) {
        ui->ShowHitCount(c.count);
        for (int k = 1; k <= 4; ++k) {
            const std::string stat = "battlePanel/hitShow/nmlhit/stat" + std::to_string(k);
            EXPECT_EQ(At(stat)->activeSelf(), k == c.tier) << c.count << " stat" << k;
        }
        EXPECT_EQ(TextOf("battlePanel/hitShow/nmlhit/stat" + std::to_string(c.tier) + "/num"),
                  std::to_string(c.count));
        EXPECT_TRUE(At("battlePanel/hitShow/nmlhit")->activeSelf());
        EXPECT_FALSE(At("battlePanel/hitShow/dbhit")->activeSelf());
    }
}

TEST_F(UiControllerHudTest, ComboUsesTheDoubleDamageLookWhileThatBuffRuns) {
    Dm().AndBattleBuff(std::make_shared<BattleBuff>(BUFF_TYPE::ThrothroughSheild));
    ui->ShowHitCount(5);
    EXPECT_TRUE(At("battlePanel/hitShow/nmlhit")->activeSelf());
    Dm().AndBattleBuff(std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit));
    ui->ShowHitCount(5);
    EXPECT_TRUE(At("battlePanel/hitShow/dbhit")->activeSelf());
    EXPECT_FALSE(At("battlePanel/hitShow/nmlhit")->activeSelf());
    EXPECT_EQ(TextOf("battlePanel/hitShow/dbhit/stat1/num"), "5");
}

TEST_F(UiControllerHudTest, ComboPopsAndHidesAfterTwoSeconds) {
    StartBattle();
    GameObject* combo = At("battlePanel/hitShow");
    ui->ShowHitCount(3);
    h.Step(1);
    EXPECT_GT(combo->transform()->localScale().x, 1.05f);
    h.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(combo->transform()->localScale().x, 1);
    h.StepSeconds(1.5f);
    EXPECT_TRUE(combo->activeSelf());
    ui->ShowHitCount(4);  // a new hit keeps it up for another two seconds
    h.StepSeconds(1.9f);
    EXPECT_TRUE(combo->activeSelf());
    h.StepSeconds(0.15f);
    EXPECT_FALSE(combo->activeSelf());
    EXPECT_EQ(ui->outCountDown, 0);
}

TEST_F(UiControllerHudTest, SkillButtonFollowsTheCharge) {
    StartBattle();
    ui->ShowLaserBtn();
    EXPECT_TRUE(LaserButton()->interactable());
    EXPECT_TRUE(Shown("battlePanel/laserBtn/showx"));
    EXPECT_FLOAT_EQ(Fill("battlePanel/laserBtn/timeProgress"), 0);

    ui->ShowLaserProgress(0.7f);  // half charged or more leaves the button as it was
    EXPECT_TRUE(LaserButton()->interactable());
    EXPECT_NEAR(Fill("battlePanel/laserBtn/timeProgress"), 0.3f, 1e-6f);
    ui->ShowLaserProgress(0.2f);
    EXPECT_FALSE(LaserButton()->interactable());
    EXPECT_FALSE(Shown("battlePanel/laserBtn/showx"));
    EXPECT_NEAR(Fill("battlePanel/laserBtn/timeProgress"), 0.8f, 1e-6f);

    // With no cannon to fire it, a press changes nothing and reports nothing.
    ui->ShowLaserBtn();
    Analytics();
    ui->onLaserBtn();
    EXPECT_TRUE(LaserButton()->interactable());
    EXPECT_TRUE(FlurryEvents().empty());
}

TEST_F(UiControllerHudTest, SlowMotionHasAThirtySecondCooldown) {
    StartBattle();
    // The button's command takes effect in the next frame, whose own time then runs off it.
    const float frame = engine::test::Harness::kFrame;
    EXPECT_TRUE(h.Click("Canvas/battlePanel/bulletTimeBtn"));
    h.Step();
    EXPECT_NEAR(ui->bulletTimeDown, 30 - frame, 1e-4f);
    h.StepSeconds(10);
    EXPECT_TRUE(h.Click("Canvas/battlePanel/bulletTimeBtn"));
    h.Step();
    EXPECT_NEAR(ui->bulletTimeDown, 20, 0.1f);  // not restarted
    h.StepSeconds(20.1f);
    EXPECT_LE(ui->bulletTimeDown, 0);
    EXPECT_TRUE(h.Click("Canvas/battlePanel/bulletTimeBtn"));
    h.Step();
    EXPECT_NEAR(ui->bulletTimeDown, 30 - frame, 1e-4f);
}

TEST_F(UiControllerHudTest, DiamondGainCountsUpFliesAndIsAnnounced) {
    static int refreshes;
    refreshes = 0;
    auto onRefresh = +[] { ++refreshes; };
    EventMgr::AddListener(EventType::RefreshDiamond, EventMgr::Act<>(onRefresh));

    ui->AddDiamond(40);
    EXPECT_EQ(Player().diamaond, 160);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(Shown("DiamondAni"));
    EXPECT_EQ(TextOf("DiamondAni/fly_text/text"), "+40");
    h.StepSeconds(0.5f);
    const int midway = std::stoi(TextOf("Panel/diamond/count"));
    EXPECT_GT(midway, 120);
    EXPECT_LT(midway, 160);
    h.StepSeconds(0.55f);
    EXPECT_EQ(TextOf("Panel/diamond/count"), "160");
    h.StepSeconds(1.0f);
    GameObject* fly = At("DiamondAni/fly_text");
    EXPECT_NEAR(fly->transform()->localPosition().y, 160, 1e-3f);
    EXPECT_FLOAT_EQ(fly->GetComponent<engine::CanvasGroup>()->alpha, 0);
}

TEST_F(UiControllerHudTest, ASpendCountsDownWithoutAFlyingGain) {
    At("DiamondAni")->SetActive(false);
    Player().diamaond = 100;
    ui->updateDiamond();
    EXPECT_FALSE(Shown("DiamondAni"));
    h.StepSeconds(1.05f);
    EXPECT_EQ(TextOf("Panel/diamond/count"), "100");
}

// Popups pay diamonds and announce it on the bus; they never call the controller.
TEST_F(UiControllerHudTest, DiamondsPaidElsewhereCountUpWhenAnnounced) {
    Player().diamaond += 25;
    EventMgr::Dispatch(EventType::RefreshDiamond);
    EXPECT_EQ(TextOf("DiamondAni/fly_text/text"), "+25");
    h.StepSeconds(1.05f);
    EXPECT_EQ(TextOf("Panel/diamond/count"), std::to_string(Player().diamaond));
}

TEST_F(UiControllerHudTest, StarsCountUpWhenAnnounced) {
    Player().starsNow = 12;
    EventMgr::Dispatch(EventType::RefreshStar);
    h.StepSeconds(1.05f);
    EXPECT_EQ(TextOf("Panel/star/count"), "12");
}

TEST_F(UiControllerHudTest, DiamondSoundPlaysOnlyWithSoundOn) {
    auto* source = canvasGo->GetComponent<engine::AudioSource>();
    Player().soundOn = 0;
    ui->FlyDiamond(5);
    EXPECT_FALSE(source->isPlaying());
    Player().soundOn = 1;
    ui->FlyDiamond(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, res->sounds[14]);
    EXPECT_FALSE(source->loop);
    ui->PlayClickSound(15);
    EXPECT_EQ(source->clip, res->sounds[15]);
    ui->PlayClickSound(99);  // past the list: nothing, no fault
    EXPECT_EQ(source->clip, res->sounds[15]);
}

}  // namespace

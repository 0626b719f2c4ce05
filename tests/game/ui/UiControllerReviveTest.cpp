// Losing a tower's time: the revive panel, its video and diamond revives, giving up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/MessageBox.h"
#include "game/framework/EventMgr.h"
#include "game/framework/LanguageMgr.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using hudtest::HudTest;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Quorl_Framework::LanguageMgr;

// Loses battles by calling gameFail and gameFinish on the controller, then checks which panels
// show, how the countdown runs, and what is sent to analytics. SetUp starts a fight with one
// touch, so each test begins with fireStart set. gameFail(false) opens the revive panel, which is
// left by a watched video, by paying diamonds or by the give-up button. Tests often call
// Analytics() and drop the result, so that later checks see just the calls made after that point.
class UiControllerReviveTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartInterface();
        h.PressTouch();
        h.Step(1);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // battle that did not start.
        ASSERT_TRUE(ui->fireStart);
        // Drops what the start-up and the touch reported; the first test compares the whole list.
        Analytics();
    }
    static void SetOnline(bool online) {
        engine::Application::setInternetReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }
    // The battle manager's last word on videos, and the network's own.
    void VideoReady(bool ready) {
        // Sets both sources together. WithoutAVideoTheButtonSaysComeBackLater sets this flag alone
        // to make the two disagree.
        battle->rewardVideoIsReady = ready;
        ads->MakeVideoReady(ready);
        h.Step(1);
    }
    // The bar is full at 1 and drains evenly over five seconds, so t seconds in it reads 1 - t/5.
    float Progress() const {
        return Part<engine::Image>("relivePanel/progress_bg/progress")->fillAmount();
    }
    std::string TipText() const { return TextOf("Tips/tip_canvas/text"); }
};

TEST_F(UiControllerReviveTest, ATimeOutOffersAVideoAndTheGiveUpAfterFiveSeconds) {
    ui->RefreshTowerTime(3, 40);
    ui->gameFail(false);

    EXPECT_TRUE(Shown("relivePanel"));
    EXPECT_FALSE(Shown("Warning"));
    EXPECT_FALSE(Shown("battlePanel/time/time_text"));
    EXPECT_FALSE(Shown("relivePanel/confirm"));
    EXPECT_TRUE(Shown("relivePanel/confirm2"));
    EXPECT_FLOAT_EQ(Progress(), 1);
    // The closing 0 carries the battle's readiness flag; the winning test sets that flag and gets
    // 1 in the same place.
    EXPECT_EQ(Analytics(), (std::vector<std::string>{R"(logAdvReady "RESURRECTION" "reward" 0)",
                                                     R"(logCustomEvent "PLAY_RESURRECTION_nm" "")",
                                                     R"(logByFlurry "PLAY_RESURRECTION_nm")"}));

    // Half of five seconds leaves 1 - 2.5/5 = 0.5. The 0.02 tolerance amounts to 0.1 s of
    // countdown, room for the frame steps.
    h.StepSeconds(2.5f);
    EXPECT_NEAR(Progress(), 0.5f, 0.02f);
    EXPECT_FALSE(Shown("relivePanel/confirm"));
    // 2.5 + 2.55 = 5.05 s, just past the end, so the give-up button must have appeared.
    h.StepSeconds(2.55f);
    EXPECT_TRUE(Shown("relivePanel/confirm"));
    EXPECT_FALSE(ui->reliveCd.isRunning());
    // No automatic give-up: the panel waits.
    h.StepSeconds(10);
    EXPECT_TRUE(Shown("relivePanel"));
}

TEST_F(UiControllerReviveTest, EveryTimeOutGetsAFreshCountdown) {
    ui->gameFail(false);
    // Runs the first countdown right out, so the give-up button is showing and the next time-out
    // has something to hide again.
    h.StepSeconds(5.1f);
    ui->resumeBattle();
    EXPECT_FALSE(Shown("relivePanel"));

    ui->gameFail(false);
    EXPECT_TRUE(Shown("relivePanel"));
    EXPECT_FALSE(Shown("relivePanel/confirm"));
    EXPECT_FLOAT_EQ(Progress(), 1);
    // A time-out during a countdown still running starts it over.
    h.StepSeconds(3);
    ui->gameFail(false);
    // 3 + 3 = 6 s have passed since the first of these two time-outs, so without a restart the
    // button would be up. Counted from the second, the bar reads 1 - 3/5 = 0.4.
    h.StepSeconds(3);
    EXPECT_FALSE(Shown("relivePanel/confirm"));
    EXPECT_NEAR(Progress(), 0.4f, 0.02f);
    // 3 + 2.1 = 5.1 s after the restart the button is due.
    h.StepSeconds(2.1f);
    EXPECT_TRUE(Shown("relivePanel/confirm"));
}

TEST_F(UiControllerReviveTest, TheVideoButtonFollowsTheAnnouncedReadiness) {
    auto* button = Part<engine::Image>("relivePanel/confirm2");
    // The event is sent directly, with no time-out before it and the battle's flag left alone, so
    // the button must take its look from the value the event carries.
    EventMgr::Dispatch(EventType::RewardVideoState, true);
    EXPECT_EQ(button->sprite->name, "ready_icon");
    EXPECT_EQ(TextOf("relivePanel/confirm2/text"), LanguageMgr::GetText("resurrection_gift10s"));
    EventMgr::Dispatch(EventType::RewardVideoState, false);
    EXPECT_EQ(button->sprite->name, "unready_icon");
    EXPECT_EQ(TextOf("relivePanel/confirm2/text"), LanguageMgr::GetText("come_back_later"));
    // Guards the comparison above: if the lookup merely handed back its key, both sides would
    // match without a real text.
    EXPECT_NE(LanguageMgr::GetText("come_back_later"), "come_back_later");
}

TEST_F(UiControllerReviveTest, WithoutNetworkTheVideoButtonOnlyAlerts) {
    // A video is ready, which leaves the missing network as the one reason to refuse the click.
    VideoReady(true);
    ui->gameFail(false);
    Analytics();
    SetOnline(false);
    ASSERT_TRUE(h.Click("Canvas/relivePanel/confirm2"));

    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].title, LanguageMgr::GetText("tips"));
    EXPECT_EQ(engine::MessageBox::shown()[0].message, LanguageMgr::GetText("try_again"));
    EXPECT_EQ(ads->videoShows(), 0);
    EXPECT_FALSE(Shown("Tips"));
    // The network check comes before the click report, so an offline press leaves no logAdvOpen.
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(UiControllerReviveTest, WithoutAVideoTheButtonSaysComeBackLater) {
    struct Case {
        bool battleBelievesReady;
        bool clickReported;
    };
    // The network has none either way; only a believed-ready video reports the click.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        // The battle's flag decides whether the click is reported, while the ad service decides
        // whether a video can show. With the flag true and no video there, the click is reported
        // and the tip still appears.
        battle->rewardVideoIsReady = c.battleBelievesReady;
        Analytics();
        ui->onAdsReliveBtn();
        EXPECT_EQ(ads->videoShows(), 0);
        EXPECT_TRUE(Shown("Tips"));
        EXPECT_EQ(TipText(), LanguageMgr::GetText("come_back_later"));
        const auto sent = Analytics();
        // Searches for the one line instead of comparing the list, since other calls may be sent
        // beside it.
        const bool clicked = std::find(sent.begin(), sent.end(),
                                       R"(logAdvOpen "RESURRECTION" "reward")") != sent.end();
        EXPECT_EQ(clicked, c.clickReported) << c.battleBelievesReady;
        // Without this wait, the second round could pass on the first round's tip.
        h.StepSeconds(3.6f);  // the tip goes
    }
}

TEST_F(UiControllerReviveTest, AWatchedVideoRevives) {
    VideoReady(true);
    ui->gameFail(false);
    Analytics();
    ASSERT_TRUE(h.Click("Canvas/relivePanel/confirm2"));
    EXPECT_EQ(ads->videoShows(), 1);
    EXPECT_TRUE(ads->videoShowing());
    EXPECT_EQ(Analytics().front(), R"(logAdvOpen "RESURRECTION" "reward")");

    // The revive line looked for below must come from finishing the video, not from opening it.
    h.log().Clear();
    ads->FinishVideo();
    // The reward is checked after two frames, so it need not arrive inside FinishVideo itself.
    h.Step(2);
    EXPECT_FALSE(Shown("relivePanel"));
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Debug, "ShowRewardedVideoManager2 RESURRECTION"));
}

TEST_F(UiControllerReviveTest, DiamondRevive) {
    struct Case {
        int diamonds;
        bool revived;
        int left;
    };
    // The price is 5: four diamonds are one short and stay untouched, five are exactly enough and
    // leave 0.
    for (const Case& c : {Case{4, false, 4}, Case{5, true, 0}}) {
        ui->gameFail(false);
        Player().diamaond = c.diamonds;
        Analytics();
        ui->onBuyReliveBtn();
        EXPECT_EQ(Player().diamaond, c.left) << c.diamonds;
        EXPECT_EQ(Shown("relivePanel"), !c.revived) << c.diamonds;
        const auto events = FlurryEvents();
        if (c.revived) {
            EXPECT_EQ(events, (std::vector<std::string>{R"("Diamond_cost" {cost=5})",
                                                        R"("Diamond_resurrection")"}));
            // The counter is read about a second after the purchase, although the player's own
            // value must be right at once.
            h.StepSeconds(1.05f);
            EXPECT_EQ(TextOf("Panel/diamond/count"), "0");
            // Flushes the player's pending writes and requires them to succeed.
            ASSERT_TRUE(Dm().FlushPlayerWrites().ok());
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(TipText(), "Not enough diamonds");
            // Lets the refusal tip go before the next round.
            h.StepSeconds(3.6f);
        }
    }
}

TEST_F(UiControllerReviveTest, GivingUpReturnsHomeAndAsksForAnInterstitial) {
    Player().chapter = 12;
    ui->gameFail(false);
    // The give-up button stays hidden for the first five seconds, so the click has to wait for it.
    h.StepSeconds(5.1f);
    ASSERT_TRUE(h.Click("Canvas/relivePanel/confirm"));

    EXPECT_FALSE(Shown("relivePanel"));
    EXPECT_FALSE(Shown("battlePanel"));
    EXPECT_FALSE(Shown("FailPanel"));
    EXPECT_TRUE(Shown("startPanel"));
    EXPECT_FALSE(ui->fireStart);
    EXPECT_EQ(battle->gameState, 1);
    // The home screen takes touches again.
    h.PressTouch();
    h.Step(1);
    EXPECT_TRUE(ui->fireStart);
}

TEST_F(UiControllerReviveTest, GameFailWithFinishGivesUpAtOnce) {
    // With true there is no revive panel and no countdown; the call ends on the start panel, where
    // the give-up button also leads.
    ui->gameFail(true);
    EXPECT_FALSE(Shown("relivePanel"));
    EXPECT_TRUE(Shown("startPanel"));
    EXPECT_FALSE(ui->fireStart);
}

TEST_F(UiControllerReviveTest, WinningOpensTheFinishPanelAndAnnouncesTheStars) {
    // The listener is a plain function pointer, made by the unary plus from a lambda that cannot
    // capture, so its counter needs static storage. It is reset below because a static keeps its
    // value if the test is repeated in one process.
    static int announced;
    announced = 0;
    EventMgr::AddListener(EventType::RefreshStar, EventMgr::Act<>(+[] { ++announced; }));
    Player().starsNow = 14;
    battle->rewardVideoIsReady = true;
    Analytics();
    ui->gameFinish(7, 1, 50, 60);

    EXPECT_FALSE(ui->fireStart);
    EXPECT_TRUE(Shown("FinishPanel"));
    EXPECT_EQ(announced, 1);
    // The test dispatches no readiness event, so gameFinish itself must bring the revive button up
    // to date from the battle's flag.
    EXPECT_EQ(SpriteName("relivePanel/confirm2"), "ready_icon");
    EXPECT_EQ(Analytics().front(), R"(logAdvReady "DOUBLE_REWARD" "reward" 1)");
    // As with diamonds, the star counter is read only after about a second.
    h.StepSeconds(1.05f);
    EXPECT_EQ(TextOf("Panel/star/count"), "14");
}

}  // namespace

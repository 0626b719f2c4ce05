// Earned rewarded videos: what each kind reports and where it goes; the small panels and the
// seams the controller gives the advertising managers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/REWARD_TYPE.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using hudtest::HudTest;
using Script::Utils::AdsSeams;
using Script::Utils::REWARD_TYPE;

// Notes how many analytics calls had reached the SDK when its object was hidden.
class HideProbe : public engine::ComponentOf<HideProbe> {
  public:
    // Stays -1 until the object is hidden, which tells "never hidden" from "hidden before any
    // call".
    int callsWhenHidden = -1;
    void OnDisable() override {
        callsWhenHidden = static_cast<int>(engine::CallRecorder::Calls().size());
    }
};

// Hands rewards straight to the controller's VedioPlayDone, or through the advertising seams,
// without playing a video. The interface is started but no touch is pressed, so these tests begin
// on the home screen; those that need the revive panel open it with gameFail(false).
class UiControllerRewardTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartInterface();
    }
};

TEST_F(UiControllerRewardTest, EachRewardSendsItsEventThenItsRewardedRecord) {
    // The lists are compared whole, so order and repeats count: RELIVE must send its Flurry event,
    // then the rewarded record, then the same Flurry event again, while CHEST stops after the
    // record.
    struct Case {
        REWARD_TYPE type;
        std::vector<std::string> sent;
    };
    // The rewarded record of the three placements with a mirror family repeats the event.
    const Case cases[] = {
        {REWARD_TYPE::RELIVE,
         {R"(logByFlurry "PLAY_RESURRECTION_ov")", R"(logAdvRewarded "RESURRECTION")",
          R"(logByFlurry "PLAY_RESURRECTION_ov")"}},
        {REWARD_TYPE::UNLOCK,
         {R"(logByFlurry "PLAY_ITEMS_ov")", R"(logAdvRewarded "ITEMUNLOCK")",
          R"(logByFlurry "PLAY_ITEMS_ov")"}},
        {REWARD_TYPE::UPGRADE,
         {R"(logByFlurry "PLAY_MAIN_ov")", R"(logAdvRewarded "ITEMUPGRADE")",
          R"(logByFlurry "PLAY_MAIN_ov")"}},
        {REWARD_TYPE::UPGRADE2,
         {R"(logByFlurry "PLAY_MAIN_ov2")", R"(logAdvRewarded "ITEMUPGRADE2")"}},
        {REWARD_TYPE::CHEST, {R"(logByFlurry "CHESTBOX_ov")", R"(logAdvRewarded "CHESTBOX")"}},
        {REWARD_TYPE::DOUBLE,
         {R"(logByFlurry "DOUBLE_REWARD_ov")", R"(logAdvRewarded "DOUBLE_REWARD")"}},
        {REWARD_TYPE::OFFLINE,
         {R"(logByFlurry "OFFLINE_REWARD_ov")", R"(logAdvRewarded "OFFLINE_REWARD")"}},
    };
    for (const Case& c : cases) {
        ui->VedioPlayDone(c.type);
        std::vector<std::string> sent;
        // Keeps the lines that do not begin with logCustomEvent; rfind with position 0 can match
        // only at the start of the string. The table therefore says nothing about custom events.
        for (const std::string& line : Analytics())
            if (line.rfind("logCustomEvent", 0) != 0) sent.push_back(line);
        EXPECT_EQ(sent, c.sent) << static_cast<int>(c.type);
    }
}

TEST_F(UiControllerRewardTest, AReviveIsReportedBeforeTheBattleResumes) {
    ui->gameFail(false);
    // The probe joins the panel while it is open, so its OnDisable fires when the revive closes
    // the panel.
    auto* probe = At("relivePanel")->AddComponent<HideProbe>();
    Analytics();
    h.log().Clear();

    ui->VedioPlayDone(REWARD_TYPE::RELIVE);

    EXPECT_FALSE(Shown("relivePanel"));
    // Equal totals mean that nothing was sent after the panel closed, so all the reports came
    // before the battle resumed. The check for more than 0 below rules out a match between two
    // empty counts.
    EXPECT_EQ(probe->callsWhenHidden, static_cast<int>(engine::CallRecorder::Calls().size()));
    EXPECT_GT(probe->callsWhenHidden, 0);
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Debug, "ShowRewardedVideoManager2 RESURRECTION"));
}

TEST_F(UiControllerRewardTest, AnUnknownRewardDoesNothing) {
    ui->gameFail(false);
    Analytics();
    h.log().Clear();
    // The value has no case in the table above. It must pass without a report, a log line or any
    // change to the open panel.
    ui->VedioPlayDone(static_cast<REWARD_TYPE>(42));
    EXPECT_TRUE(Analytics().empty());
    EXPECT_TRUE(Shown("relivePanel"));
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(UiControllerRewardTest, TheAdvertisingSeamsReachTheControllerUntilItGoes) {
    ui->gameFail(false);
    // A seam returns true when a controller was there to take the call, and the closed panel shows
    // that the call got through.
    EXPECT_TRUE(AdsSeams::Get().VedioPlayDone(REWARD_TYPE::RELIVE));
    EXPECT_FALSE(Shown("relivePanel"));
    EXPECT_TRUE(AdsSeams::Get().ShowTip("hello"));
    EXPECT_TRUE(Shown("Tips"));
    EXPECT_EQ(TextOf("Tips/tip_canvas/text"), "hello");
    EXPECT_TRUE(AdsSeams::Get().ResumeBattle());
    EXPECT_TRUE(AdsSeams::Get().VideoNotFinished(REWARD_TYPE::DOUBLE));  // to the finish panel

    engine::Destroy(canvasGo);
    // The step lets the destruction finish. From then on the seams must answer false instead of
    // calling a controller that is gone.
    h.Step(1);
    EXPECT_FALSE(AdsSeams::Get().VedioPlayDone(REWARD_TYPE::RELIVE));
    EXPECT_FALSE(AdsSeams::Get().ShowTip("again"));
    EXPECT_FALSE(AdsSeams::Get().ResumeBattle());
    EXPECT_FALSE(AdsSeams::Get().VideoNotFinished(REWARD_TYPE::DOUBLE));
}

TEST_F(UiControllerRewardTest, ItemNoticeShowsDiamondsOrTheItemsSilhouette) {
    // The first argument is the item and the second the diamonds: (0, 60) shows the diamond part
    // with "X60", and (7, 0) shows the item part instead.
    ui->ShowItemGet(0, 60);
    EXPECT_TRUE(Shown("unlockGun"));
    EXPECT_TRUE(Shown("unlockGun/diamond"));
    EXPECT_FALSE(Shown("unlockGun/ItemIcon"));
    EXPECT_EQ(TextOf("unlockGun/diamond/num"), "X60");

    ui->ShowItemGet(7, 0);
    EXPECT_FALSE(Shown("unlockGun/diamond"));
    EXPECT_TRUE(Shown("unlockGun/ItemIcon"));
    // The expected name is built from the item's config, so a changed icon number in the data does
    // not break the test.
    EXPECT_EQ(SpriteName("unlockGun/ItemIcon"),
              "shadow" + std::to_string(Dm().GetItemConfig(7)->icon));

    // Shown twice, its close button still has one listener: the one that hides it.
    EXPECT_EQ(Part<engine::Button>("unlockGun/close")->onClick.listenerCount(), 1);
    ASSERT_TRUE(h.Click("Canvas/unlockGun/close"));
    EXPECT_FALSE(Shown("unlockGun"));
}

TEST_F(UiControllerRewardTest, HomeButtonsOpenTheirPanels) {
    ASSERT_TRUE(h.Click("Canvas/startPanel/setBtn"));
    EXPECT_TRUE(Shown("SettingPanel"));
    ASSERT_TRUE(h.Click("Canvas/startPanel/stage"));
    EXPECT_TRUE(Shown("StagePanel"));
    ui->ShowShopPanel();
    EXPECT_TRUE(Shown("ShopPanel"));
    ui->openEurop();
    EXPECT_TRUE(Shown("europeAgree"));
    // The argument is the wanted state, not a toggle: true shows the input lock and false hides
    // it.
    ui->OperateLockInput(true);
    EXPECT_TRUE(Shown("lockInput"));
    ui->OperateLockInput(false);
    EXPECT_FALSE(Shown("lockInput"));
}

TEST_F(UiControllerRewardTest, TheWeaponPanelOpensWithItsPageViewAndClosesWithTheGunsIcon) {
    // Shows up as the closing 1 in the readiness report that opening the panel sends first.
    battle->rewardVideoIsReady = true;
    ui->onUpgradeBtn(1);
    EXPECT_TRUE(Shown("upgradePanel"));
    const auto sent = Analytics();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), R"(logAdvReady "ITEMUNLOCK" "reward" 1)");

    // The gun changes while the panel is open, so closing must read the current gun again to put
    // its skill icon on the battle button.
    Player().gunNowId = 3;
    ui->UnlockItemClose();
    EXPECT_FALSE(Shown("upgradePanel"));
    EXPECT_EQ(SpriteName("battlePanel/laserBtn"),
              "icon" + std::to_string(Dm().GetItemConfig(3)->skillIcon));
}

}  // namespace

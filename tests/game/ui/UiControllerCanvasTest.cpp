// The controller on the canvas the game ships: it finds its parts there and a level run's
// screens work through it as a player would use them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "game/ads/AdsSeams.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/UnlockWeapon.h"
#include "game/ui/UpgradePopup.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using hudtest::HudTest;

// Runs the controller on the loaded canvas prefab instead of the one the fixture builds by hand,
// so a part renamed or missing in the prefab shows up here. The tests go from the references found
// at start, through a touch, a battle and a failed run, to tips and click sounds.
class UiControllerCanvasTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartShippedInterface();
    }
};

TEST_F(UiControllerCanvasTest, FindsEveryPartItDrives) {
    // Catches errors logged while the canvas was loaded and the controller ran its first frame.
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Error).empty());
    // Each reference is reduced to whether it is set and paired with its name. The loop uses
    // EXPECT, so one run lists every missing part instead of stopping at the first.
    const std::pair<const char*, bool> parts[] = {
        {"finishPanel", static_cast<bool>(ui->finishPanel)},
        {"chestPopup", static_cast<bool>(ui->chestPopup)},
        {"upgradePopup", static_cast<bool>(ui->upgradePopup)},
        {"unlockWeapon", static_cast<bool>(ui->unlockWeapon)},
        {"offLinePanel", static_cast<bool>(ui->offLinePanel)},
        {"diamondAnimator", static_cast<bool>(ui->diamondAnimator)},
        {"diamondCount", static_cast<bool>(ui->diamondCount)},
        {"starCount", static_cast<bool>(ui->starCount)},
        {"countDown", static_cast<bool>(ui->countDown)},
        {"hitCount", static_cast<bool>(ui->hitCount)},
        {"setButon", static_cast<bool>(ui->setButon)},
        {"laserBtn", static_cast<bool>(ui->laserBtn)},
        {"btimeBtn", static_cast<bool>(ui->btimeBtn)},
        {"towerBlood", static_cast<bool>(ui->towerBlood)},
        {"towerBlood2", static_cast<bool>(ui->towerBlood2)},
        {"towerTimeImage", static_cast<bool>(ui->towerTimeImage)},
        {"towerTimeText", static_cast<bool>(ui->towerTimeText)},
        {"towerBloodText", static_cast<bool>(ui->towerBloodText)},
        {"timeAniText", static_cast<bool>(ui->timeAniText)},
        {"currentStageText", static_cast<bool>(ui->currentStageText)},
        {"stageButton", static_cast<bool>(ui->stageButton)},
        {"warningGo", static_cast<bool>(ui->warningGo)},
        {"startPanel", static_cast<bool>(ui->startPanel)},
        {"battlePanel", static_cast<bool>(ui->battlePanel)},
        {"FailPanel", static_cast<bool>(ui->FailPanel)},
        {"relivePanel", static_cast<bool>(ui->relivePanel)},
        {"upgradePanel", static_cast<bool>(ui->upgradePanel)},
        {"shopPanel", static_cast<bool>(ui->shopPanel)},
        {"stagePanel", static_cast<bool>(ui->stagePanel)},
    };
    for (const auto& [name, found] : parts)
        EXPECT_TRUE(found) << name;
    EXPECT_TRUE(Shown("startPanel"));
    EXPECT_FALSE(Shown("battlePanel"));
    // The number comes from kLevel, which the fixture gives the battle manager before the first
    // frame.
    EXPECT_EQ(TextOf("startPanel/stage_num"), "STAGE 7");
}

TEST_F(UiControllerCanvasTest, ATouchStartsTheBattleAndATimeOutCanBeGivenUp) {
    h.PressTouch();
    h.Step(1);
    EXPECT_TRUE(ui->fireStart);
    EXPECT_TRUE(Shown("battlePanel"));
    EXPECT_FALSE(Shown("startPanel"));

    // This failure offers a revive first. The give-up button refuses a click at once, and 5.1 s
    // puts the next try just past the five-second wait.
    ui->gameFail(false);
    EXPECT_TRUE(Shown("relivePanel"));
    EXPECT_FALSE(h.Click("Canvas/relivePanel/confirm"));  // not offered for five seconds
    h.StepSeconds(5.1f);
    ASSERT_TRUE(h.Click("Canvas/relivePanel/confirm"));
    h.Step(1);
    EXPECT_FALSE(Shown("relivePanel"));
    EXPECT_TRUE(Shown("startPanel"));
    // A touch starts nothing while fireStart is set, so it has to be cleared before the home
    // screen can start another battle.
    EXPECT_FALSE(ui->fireStart);
}

TEST_F(UiControllerCanvasTest, TipsAndClickSoundsUseTheCanvasParts) {
    // The tip is asked for through the ads seam, not the controller, so a true result and the text
    // on the canvas show that the two are connected.
    EXPECT_TRUE(Script::Utils::AdsSeams::Get().ShowTip("Not enough diamonds"));
    EXPECT_TRUE(Shown("Tips"));
    EXPECT_EQ(TextOf("Tips/tip_canvas/text"), "Not enough diamonds");

    h.Step(1);  // the buttons' first frame
    ASSERT_TRUE(h.Click("Canvas/startPanel/setBtn"));
    EXPECT_TRUE(Shown("SettingPanel"));
    // The test adds no sound component itself, so entry 13 on this source shows that the loaded
    // canvas comes with its click sound connected.
    auto* source = canvasGo->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, res->sounds[13]);
}

}  // namespace

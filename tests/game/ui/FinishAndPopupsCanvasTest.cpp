// The finish panel, the reward popups and the HUD chest on the game's own canvas prefab: each
// finds its parts there and works through them.
#include <gtest/gtest.h>

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle/ChestMgr.h"
#include "game/framework/LanguageMgr.h"
#include "game/setup/GameSetup.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/UnlockWeapon.h"
#include "game/ui/UpgradePopup.h"
#include "tests/game/ui/CanvasPanelsFixture.h"

namespace {

using panels_test::CanvasPanelsTest;

// Works the finish panel, the HUD chest with its popup, the upgrade and unlock popups and the
// offline reward on parts copied from the shipped prefab, so a renamed or unlinked node shows up
// here. Each test copies what it needs, shows it, then reads texts and presses buttons as they
// would work in the game. Copy() returns null for a path it cannot find, so each copy is asserted
// before use.
TEST_F(CanvasPanelsTest, FinishPanelFindsEveryPart) {
    engine::GameObject* root = Copy("FinishPanel");
    ASSERT_TRUE(root);
    root->SetActive(true);
    auto* panel = root->GetComponent<FinishPanel>();
    ASSERT_NE(panel, nullptr);
    // One null among these means that the panel and the prefab no longer agree on a part.
    EXPECT_TRUE(panel->panelGroup && panel->diamondText && panel->timeText && panel->bestTimeText &&
                panel->starParent && panel->confirmButton && panel->adsButton &&
                panel->turntableParent && panel->turnTableEffect);
    // The third argument is the time, shown as 33s; with these values all eight sectors offer 15.
    panel->SetValue(7, 0, 33, 0);
    EXPECT_EQ(TextOf(root, "panel/time"), "Time: 33s");
    // The sector nodes are named from 1, not 0.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(TextOf(root, "panel/turntable/bg/turn/" + std::to_string(k) + "/diamond_num"),
                  "15")
            << "sector " << k;
}

TEST_F(CanvasPanelsTest, ChestAndItsPopupWorkOnTheHud) {
    engine::GameObject* battle = Copy("battlePanel");
    engine::GameObject* root = Copy("chestPopup");
    ASSERT_TRUE(battle && root);
    // The HUD is activated before the chest is asked for through its static Instance().
    battle->SetActive(true);
    auto* chest = ChestMgr::Instance();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->chestBtn && chest->chestEffectGo && chest->throughBuffGo &&
                chest->throughBuffImage && chest->throughBuffText && chest->doubleDamageBuffGo &&
                chest->doubleDamageBuffImage && chest->doubleDamageBuffText);

    auto* popup = root->GetComponent<ChestPopup>();
    ASSERT_NE(popup, nullptr);
    // Set before activation, so the popup opens on this prize and not on the diamonds it shows for
    // null.
    popup->battleBuff = std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit);
    root->SetActive(true);
    EXPECT_TRUE(Shown(root, "doubleDamageBuff"));
    EXPECT_FALSE(Shown(root, "throughBuff"));
    EXPECT_FALSE(Shown(root, "coinBuff"));
    // Opening the popup moved its flying image to the HUD, so both parts have to be on the same
    // canvas.
    EXPECT_NE(battle->transform()->Find("fly_image"), nullptr);
    Press(root, "close_button");
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(CanvasPanelsTest, UpgradePopupAndUnlockNoticeAnswerTheirButtons) {
    engine::GameObject* upgrade = Copy("UpgradePopup");
    ASSERT_TRUE(upgrade);
    upgrade->SetActive(true);
    EXPECT_EQ(TextOf(upgrade, "watchAds_button/text"), "No video now. Try later.");
    Press(upgrade, "close_button");
    EXPECT_FALSE(upgrade->activeSelf());

    engine::GameObject* notice = Copy("UnlockWeapon");
    ASSERT_TRUE(notice);
    int closed = 0;
    // Show() makes the notice visible itself and takes a callback for its closing; the counter is
    // captured by reference and outlives the steps below.
    notice->GetComponent<UnlockWeapon>()->Show(7, [&] { ++closed; });
    EXPECT_EQ(TextOf(notice, "name"),
              Quorl_Framework::LanguageMgr::GetText(data().GetItemConfig(7)->name));
    Press(notice, "confirm");
    // The notice is checked a little after the press, not in the same frame.
    h.StepSeconds(0.3f);
    EXPECT_FALSE(notice->activeSelf());
    // Exactly one call, so whatever waits on the notice is not resumed twice.
    EXPECT_EQ(closed, 1);
}

TEST_F(CanvasPanelsTest, OfflinePanelShowsAndPaysItsReward) {
    engine::GameObject* root = Copy("offlinePanel");
    ASSERT_TRUE(root);
    user().chapter = 6;
    // Puts the last departure one hour back: milliseconds divided by 1000 give seconds, less 3600,
    // stored as text. It must be written before ShowOffLine().
    engine::PlayerPrefs::SetString(OffLinePanel::prevOffLineLocal,
                                   std::to_string(engine::Clock::NowMs() / 1000 - 3600));
    root->GetComponent<OffLinePanel>()->ShowOffLine();
    h.Step(2);
    ASSERT_TRUE(root->activeSelf());
    EXPECT_EQ(TextOf(root, "coin"), "30");
    // Taken after the panel is up, so the difference of 30 comes from the button alone and matches
    // the amount shown.
    const int before = user().diamaond;
    Press(root, "confirm");
    EXPECT_EQ(user().diamaond, before + 30);
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace

// The home screen's upgrade panel through the real scenes: buying levels with diamonds and with
// videos, the badges, the tabs, the column and the unlock announcement.
#include <fstream>
#include <iterator>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/UpgradePrice.h"
#include "game/framework/LanguageMgr.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/UnlockAnnouncement.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

using Script::Data::UpgradePrice;

const std::string kPanel = "Canvas/startPanel/AllShowPanel/";
const std::string kCell = kPanel + "canoonCell/";

class UpgradePanel : public GameRun {
  protected:
    void SetUp() override {
        GameRun::SetUp();
        EnterGame();
    }
    AllShowPanel& panel() { return *AllShowPanel::Instance(); }
    int GunLevel() { return data().GetIUserItem(user().gunNowId)->itemLevel; }
    void SetLevel(int id, int level) {
        data().itemsDict.at(id).itemLevel = level;
        ui().initUI();
    }
    void SetDiamonds(int diamonds) {
        user().diamaond = diamonds;
        ui().initUI();
    }
    // An analytics event of that name reached the publisher's SDK (its log in the data folder).
    bool Logged(const std::string& name) const {
        std::ifstream in(StartSceneTest::data / plugins::publisher::AnalyticsLog::kFileName);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return text.find("\"" + name + "\"") != std::string::npos;
    }
    std::string Badge(const std::string& tab) {
        if (!Shows(kCell + tab + "/upgrade_bg")) return "";
        return h.TextAt(kCell + tab + "/upgrade_bg/upgrade_num");
    }
};

TEST_F(UpgradePanel, ADiamondPurchaseRaisesTheLevelTakesThePriceAndCountsTheBadgeDown) {
    const int price1 = *UpgradePrice::Diamonds(1, 1);
    const int price2 = *UpgradePrice::Diamonds(1, 2);
    SetDiamonds(price1 + price2);  // levels 1 and 2 paid, 3 a video level, 4 not
    EXPECT_EQ(h.TextAt(kCell + "gunlevel"), "LV.1");
    EXPECT_EQ(h.TextAt(kCell + "payBtn/diamond/cost"), std::to_string(price1));
    EXPECT_EQ(Badge("gunUpBtn"), "3");

    ASSERT_TRUE(h.Click(kCell + "payBtn"));
    h.Step();
    EXPECT_EQ(GunLevel(), 2);
    EXPECT_EQ(user().diamaond, price2);
    EXPECT_EQ(h.TextAt(kCell + "gunlevel"), "LV.2");
    EXPECT_EQ(h.TextAt(kCell + "payBtn/diamond/cost"), std::to_string(price2));
    EXPECT_EQ(Badge("gunUpBtn"), "2");
    const auto* gun = data().GetItemConfig(1);
    EXPECT_EQ(h.TextAt(kCell + "valueDesc"), "Attack: " + std::to_string(gun->AttackAt(2)) +
                                                 "<color=#00ff00>   +" +
                                                 std::to_string(gun->coefficient) + "</color>");
    EXPECT_TRUE(Logged("Diamond_cost"));
    EXPECT_TRUE(Logged("Unlock bomb_07"));
    // Saved: the level goes to user.db a frame later, the diamonds with the user row.
    h.Step(2);
    data().FlushPlayerWrites();
    EXPECT_EQ(data().GetIUserItem(1)->itemLevel, 2);

    // The effect copy under the pay button goes after 2 s.
    engine::GameObject* pay = h.Object(kCell + "payBtn");
    const int children = pay->transform()->childCount();
    h.StepSeconds(2.2f);
    EXPECT_LT(pay->transform()->childCount(), children);
}

TEST_F(UpgradePanel, WithoutEnoughDiamondsTheToastAndTheUpgradePopupShowAndNothingIsCharged) {
    SetDiamonds(*UpgradePrice::Diamonds(1, 1) - 1);
    EXPECT_EQ(Badge("gunUpBtn"), "");
    ASSERT_TRUE(h.Click(kCell + "payBtn"));
    h.Step();
    EXPECT_EQ(GunLevel(), 1);
    EXPECT_EQ(user().diamaond, *UpgradePrice::Diamonds(1, 1) - 1);
    EXPECT_TRUE(Shows("Canvas/Tips"));
    EXPECT_EQ(h.TextAt("Canvas/Tips/tip_canvas/text"), "Not enough diamonds");
    EXPECT_TRUE(Shows("Canvas/UpgradePopup"));
    EXPECT_FALSE(Logged("Diamond_cost"));
}

TEST_F(UpgradePanel, AVideoLevelPaysWithAWatchedVideoAndNothingForOneClosedEarly) {
    ads->MakeVideoReady();
    h.StepSeconds(1.2f);  // the battle's once-a-second poll sees the video
    for (int level : {3, 6, 9}) {
        for (bool watched : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level) + (watched ? " watched" : " closed"));
            SetLevel(1, level);
            SetDiamonds(0);
            EXPECT_TRUE(Shows(kCell + "payBtn/ads"));
            EXPECT_FALSE(Shows(kCell + "payBtn/diamond"));
            // Video levels cost no diamonds: with none the badge still counts this one.
            EXPECT_EQ(Badge("gunUpBtn"), "1");
            ASSERT_TRUE(h.Click(kCell + "payBtn"));
            h.Step();
            EXPECT_FALSE(
                h.Object(kCell + "payBtn")->GetComponent<engine::Button>()->IsInteractable());
            h.StepSeconds(0.8f);  // the video is asked for after 0.75 s
            ASSERT_TRUE(ads->videoShowing());
            if (watched)
                ads->FinishVideo();
            else
                ads->CloseVideoEarly();
            h.Step(2);
            EXPECT_EQ(GunLevel(), watched ? level + 1 : level);
            EXPECT_EQ(h.TextAt(kCell + "gunlevel"), "LV." + std::to_string(GunLevel()));
            ads->MakeVideoReady();
            h.StepSeconds(1.2f);
        }
    }
}

TEST_F(UpgradePanel, NoVideoReadyShowsComeBackLaterAndAsksForNone) {
    SetLevel(1, 3);
    ads->MakeVideoReady(false);
    h.StepSeconds(1.2f);
    ASSERT_TRUE(h.Click(kCell + "payBtn"));
    h.StepSeconds(1);
    EXPECT_FALSE(ads->videoShowing());
    EXPECT_EQ(h.TextAt("Canvas/Tips/tip_canvas/text"),
              Quorl_Framework::LanguageMgr::GetText("come_back_later"));
    EXPECT_EQ(GunLevel(), 3);
}

TEST_F(UpgradePanel, PastTheTableThePriceComesFromTheFormula) {
    // 201 is a video level: its 360 diamonds (floor(201 / 3 * 5) + 25) are never asked for.
    SetLevel(1, 201);
    EXPECT_TRUE(Shows(kCell + "payBtn/ads"));
    EXPECT_EQ(*UpgradePrice::Diamonds(1, 201), 360);
    SetLevel(1, 202);
    EXPECT_EQ(h.TextAt(kCell + "payBtn/diamond/cost"), "361");
    EXPECT_EQ(h.TextAt(kCell + "gunlevel"), "LV.202");
    SetDiamonds(361);
    ASSERT_TRUE(h.Click(kCell + "payBtn"));
    EXPECT_EQ(GunLevel(), 203);
    EXPECT_EQ(user().diamaond, 0);
}

TEST_F(UpgradePanel, TheCellShowsTheEquippedWeaponsOwnPicture) {
    // Guns 5 and 6 have pictures out of item order (entries 10 and 11).
    for (int id : {1, 2, 5, 6}) {
        data().itemsDict.at(id).itemLevel = 1;
        user().gunNowId = id;
        ui().initUI();
        const auto& icons = manager().res->itemIconShadows;
        const auto want = GameResConfig::Entry(icons, data().GetItemConfig(id)->icon);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(h.Object(kCell + "icon1")->GetComponent<engine::Image>()->sprite, want) << id;
    }
}

TEST_F(UpgradePanel, TabsShowOwnedDronesAndTheCellStaysUpOnTheHomeScreen) {
    EXPECT_TRUE(Shows(kCell + "gunUpBtn"));
    EXPECT_FALSE(Shows(kCell + "pet1UpBtn"));
    EXPECT_FALSE(Shows(kCell + "pet2UpBtn"));
    user().pet1NowId = 7;
    SetLevel(7, 4);
    ASSERT_TRUE(h.Click(kCell + "pet1UpBtn"));
    h.StepSeconds(0.3f);
    EXPECT_EQ(panel().selectType, 2);
    EXPECT_TRUE(panel().downBtnsActive);
    EXPECT_EQ(h.TextAt(kCell + "gunlevel"), "LV.4");
    EXPECT_EQ(h.TextAt(kCell + "payBtn/diamond/cost"),
              std::to_string(*UpgradePrice::Diamonds(2, 4)));
    // Selected: white with a black label; the others the other way round.
    EXPECT_EQ(h.Object(kCell + "pet1UpBtn")->GetComponent<engine::Image>()->color,
              engine::Color::White());
    EXPECT_EQ(h.Object(kCell + "gunUpBtn")->GetComponent<engine::Image>()->color,
              engine::Color::Black());
    // The arrow, and the selected tab again, ask to lower the cell: not on the home screen.
    const float y = h.Object(kCell.substr(0, kCell.size() - 1))->transform()->localPosition().y;
    ASSERT_TRUE(h.Click(kCell + "up/arrow"));
    ASSERT_TRUE(h.Click(kCell + "pet1UpBtn"));
    h.StepSeconds(0.3f);
    EXPECT_TRUE(panel().downBtnsActive);
    EXPECT_FLOAT_EQ(h.Object(kCell.substr(0, kCell.size() - 1))->transform()->localPosition().y, y);

    // A drone the profile does not hold any more sends the cell back to the gun.
    user().pet1NowId = 0;
    panel().loadCanoonUpgrade();
    EXPECT_EQ(panel().selectType, 1);
    EXPECT_FALSE(Shows(kCell + "pet1UpBtn"));
}

TEST_F(UpgradePanel, TheBattleLowersTheCellAndFoldsTheColumnAndHomeRaisesThemBack) {
    const float y = panel().firstBottom.y;
    StartBattle();
    h.StepSeconds(0.3f);
    EXPECT_FALSE(panel().downBtnsActive);
    EXPECT_NEAR(h.Object(kPanel + "canoonCell")->transform()->localPosition().y, y - 106, 0.01);
    EXPECT_NEAR(h.Object(kPanel + "rightBtns")->transform()->localPosition().x,
                panel().firstRight.x + 142, 0.01);
    // Giving up goes home: the cell comes up again.
    ui().onGiveUpBtn();
    h.StepSeconds(0.3f);
    EXPECT_TRUE(panel().downBtnsActive);
    EXPECT_NEAR(h.Object(kPanel + "canoonCell")->transform()->localPosition().y, y, 0.01);
}

TEST_F(UpgradePanel, TheColumnTogglesFoldsAndUnfoldsOnlyWhenItMust) {
    struct Step {
        int op;
        bool foldedAfter;
    };
    const Step steps[] = {{1, true}, {1, true}, {2, false}, {2, false}, {0, true}, {0, false}};
    const float x = panel().firstRight.x;
    for (const Step& s : steps) {
        panel().OnRightBtnClick(s.op);
        h.StepSeconds(0.3f);
        EXPECT_NEAR(h.Object(kPanel + "rightBtns")->transform()->localPosition().x,
                    s.foldedAfter ? x + 142 : x, 0.01)
            << "op " << s.op;
    }
}

TEST_F(UpgradePanel, WeaponPanelButtonsOpenByChapter) {
    struct Case {
        int chapter;
        bool gun, pet1, pet2;
    };
    const Case cases[] = {{3, false, false, false},
                          {4, true, false, false},
                          {9, true, true, false},
                          {16, true, true, true}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt(UnlockAnnouncement::kShownKey + std::to_string(c.chapter), 1);
        ChooseLevel(c.chapter);
        EXPECT_EQ(Shows(kPanel + "rightBtns/upgradeBtn"), c.gun) << c.chapter;
        EXPECT_EQ(Shows(kPanel + "rightBtns/pet1Btn"), c.pet1) << c.chapter;
        EXPECT_EQ(Shows(kPanel + "rightBtns/pet2Btn"), c.pet2) << c.chapter;
    }
}

TEST_F(UpgradePanel, ChapterFourAnnouncesTheWeaponPanelOnceAndFliesToItsButton) {
    ChooseLevel(4);
    h.Step();
    ASSERT_TRUE(Shows(kPanel + "Panel/unlockAlert"));
    EXPECT_EQ(h.TextAt(kPanel + "Panel/unlockAlert/text"), "Unlocked Gun");
    h.StepSeconds(4.1f);  // grows, holds, shrinks, then the picture flies
    EXPECT_FALSE(Shows(kPanel + "Panel/unlockAlert"));
    EXPECT_TRUE(Shows(kPanel + "rightBtns/flyGun"));
    h.StepSeconds(0.6f);
    EXPECT_FALSE(Shows(kPanel + "rightBtns/flyGun"));
    EXPECT_TRUE(Shows(kPanel + "rightBtns/upgradeBtn"));

    // Remembered: back on the home screen it does not come again.
    ui().initUI();
    h.Step(2);
    EXPECT_FALSE(Shows(kPanel + "Panel/unlockAlert"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(UnlockAnnouncement::kShownKey) + "4"), 1);
}

}  // namespace
}  // namespace scenario

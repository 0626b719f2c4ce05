// The weapon panel through the real scenes: equipping an owned drone, unlocking one by videos,
// buying one with diamonds, and a profile that has no row for a newer item.
#include <SQLiteCpp/SQLiteCpp.h>

#include "game/ui/AllShowPanel.h"
#include "game/ui/UserItemManageUI.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

const std::string kList = "Canvas/upgradePanel/scroll/Viewport/Content/";

class WeaponPanel : public GameRun {
  protected:
    void SetUp() override {
        GameRun::SetUp();
        EnterGame();
        ChooseLevel(10);  // the armed drones' button opens from chapter 9
        user().pet1NowId = 7;
        data().itemsDict.at(7).itemLevel = 4;
    }
    void Open(const std::string& button) {
        ASSERT_TRUE(h.Click("Canvas/startPanel/AllShowPanel/rightBtns/" + button));
        h.Step();
        ASSERT_TRUE(Shows("Canvas/upgradePanel"));
    }
    static std::string Row(int id) { return kList + UserItemManageUI::RowName(id) + "/"; }
    int Level(int id) { return data().GetIUserItem(id)->itemLevel; }
    // A video for the unlock button, watched to its end.
    void WatchUnlockVideo(int id) {
        ASSERT_TRUE(h.Click(Row(id) + "buySub/vedioBtn"));
        h.Step();
        ASSERT_TRUE(ads->videoShowing());
        ads->FinishVideo();
        h.Step(2);
        ads->MakeVideoReady();
        h.StepSeconds(1.2f);
    }
};

TEST_F(WeaponPanel, ListsTheTypesItemsWithTheirStates) {
    data().itemsDict.at(8).itemLevel = 4;
    Open("pet1Btn");
    for (int id = 7; id <= 11; ++id)
        ASSERT_TRUE(Shows(kList + UserItemManageUI::RowName(id))) << id;
    EXPECT_FALSE(h.Object(kList + UserItemManageUI::RowName(1))) << "guns are another list";
    struct Case {
        int id;
        bool now, select, buy;
    };
    for (const Case& c :
         {Case{7, true, false, false}, Case{8, false, true, false}, Case{9, false, false, true}}) {
        EXPECT_EQ(Shows(Row(c.id) + "nowSub"), c.now) << c.id;
        EXPECT_EQ(Shows(Row(c.id) + "selectBtn"), c.select) << c.id;
        EXPECT_EQ(Shows(Row(c.id) + "buySub"), c.buy) << c.id;
    }
    // A locked row: its diamond price, red while the diamonds fall short, and the video counter.
    const auto* nine = data().GetItemConfig(9);
    EXPECT_EQ(h.TextAt(Row(9) + "buySub/payBtn/cost"),
              "<color=#ff0000>" + std::to_string(nine->starUnlock) + "</color>");
    EXPECT_EQ(h.TextAt(Row(9) + "buySub/vedioBtn/cost"), "0/" + std::to_string(nine->videoUnlock));
}

TEST_F(WeaponPanel, EquipsAnOwnedDroneAndSavesIt) {
    data().itemsDict.at(8).itemLevel = 4;
    Open("pet1Btn");
    ASSERT_TRUE(h.Click(Row(8) + "selectBtn"));
    h.Step(2);
    EXPECT_EQ(user().pet1NowId, 8);
    EXPECT_TRUE(Shows(Row(8) + "nowSub"));
    EXPECT_TRUE(Shows(Row(7) + "selectBtn"));
    data().FlushPlayerWrites();
    SQLite::Database db((StartSceneTest::data / "user.db").string());
    EXPECT_EQ(db.execAndGet("SELECT pet1NowId FROM user").getInt(), 8);

    // Closing goes back home with the cell on the newly equipped drone's level.
    ASSERT_TRUE(h.Click("Canvas/upgradePanel/CloseBtn"));
    h.Step();
    EXPECT_FALSE(Shows("Canvas/upgradePanel"));
}

TEST_F(WeaponPanel, VideosUnlockAnItemWhenTheTypesCounterReachesItsMark) {
    // Item 8 wants 3 videos and item 9 wants 7; the counter is shared by the type.
    user().pet1Count = 1;
    ads->MakeVideoReady();
    h.StepSeconds(1.2f);
    Open("pet1Btn");
    WatchUnlockVideo(8);
    EXPECT_EQ(user().pet1Count, 2);
    EXPECT_EQ(Level(8), 0);
    EXPECT_EQ(h.TextAt(Row(8) + "buySub/vedioBtn/cost"), "2/3");
    WatchUnlockVideo(8);
    EXPECT_EQ(user().pet1Count, 3);
    EXPECT_EQ(Level(8), 4) << "unlocked at the level its type has reached";
    EXPECT_EQ(user().pet1NowId, 8);
    EXPECT_TRUE(Shows(Row(8) + "nowSub"));
    EXPECT_TRUE(Shows("Canvas/unlockGun"));
    EXPECT_EQ(h.TextAt(Row(9) + "buySub/vedioBtn/cost"), "3/7");
}

TEST_F(WeaponPanel, ItemsWithTheSameMarkUnlockTogetherAndTheLaterOneStaysEquipped) {
    data().itemsConfigs.at(9).videoUnlock = 3;  // now 8 and 9 both want 3
    user().pet1Count = 2;
    ads->MakeVideoReady();
    h.StepSeconds(1.2f);
    Open("pet1Btn");
    WatchUnlockVideo(8);
    EXPECT_GT(Level(8), 0);
    EXPECT_GT(Level(9), 0);
    EXPECT_EQ(user().pet1NowId, 9);
}

TEST_F(WeaponPanel, BuysAnItemWithDiamondsWhenThereAreEnough) {
    const int price = data().GetItemConfig(9)->starUnlock;
    user().diamaond = price - 1;
    Open("pet1Btn");
    ASSERT_TRUE(h.Click(Row(9) + "buySub/payBtn"));
    h.Step();
    EXPECT_EQ(Level(9), 0);
    EXPECT_EQ(user().diamaond, price - 1);
    EXPECT_EQ(h.TextAt("Canvas/Tips/tip_canvas/text"), "Not enough diamonds");

    user().diamaond = price;
    ASSERT_TRUE(h.Click(Row(9) + "buySub/payBtn"));
    h.Step(2);
    EXPECT_EQ(user().diamaond, 0);
    EXPECT_EQ(Level(9), 4);
    EXPECT_EQ(user().pet1NowId, 9);
    EXPECT_TRUE(Shows(Row(9) + "nowSub"));
    // The rebuilt list shows the next item's price in red now.
    const int ten = data().GetItemConfig(10)->starUnlock;
    EXPECT_EQ(h.TextAt(Row(10) + "buySub/payBtn/cost"),
              "<color=#ff0000>" + std::to_string(ten) + "</color>");
}

TEST_F(WeaponPanel, AProfileWithoutARowForAnItemLeavesItOutAndFallsBackToTheGun) {
    user().pet1NowId = 9;
    data().itemsDict.at(9).itemLevel = 2;
    data().UpdateUser();
    h.Step(2);
    data().FlushPlayerWrites();
    Restart();
    {
        // An older profile: made before item 9 was in the game.
        SQLite::Database db((StartSceneTest::data / "user.db").string(), SQLite::OPEN_READWRITE);
        db.exec("DELETE FROM userItem WHERE id = 9");
    }
    ads = &plugins::ads::ScriptedAdProvider::Install();
    EnterGame();
    if (Shows("Canvas/offlinePanel")) {  // the time away pays first
        ASSERT_TRUE(h.Click("Canvas/offlinePanel/confirm"));
    }
    EXPECT_EQ(data().GetIUserItem(9), nullptr);
    EXPECT_EQ(user().pet1NowId, 9);
    // The drone tab shows (a drone is equipped) but has nothing to sell: the cell stays on the gun.
    ASSERT_TRUE(h.Click("Canvas/startPanel/AllShowPanel/canoonCell/pet1UpBtn"));
    h.Step();
    EXPECT_EQ(AllShowPanel::Instance()->selectType, 1);
    EXPECT_EQ(h.TextAt("Canvas/startPanel/AllShowPanel/canoonCell/gunlevel"), "LV.1");
    Open("pet1Btn");
    EXPECT_FALSE(h.Object(kList + UserItemManageUI::RowName(9)));
    for (int id : {7, 8, 10, 11})
        EXPECT_TRUE(Shows(kList + UserItemManageUI::RowName(id))) << id;
}

}  // namespace
}  // namespace scenario

// The player's profile in user.db, through DataManager as the game uses it.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/db/Connection.h"
#include "game/data/DataManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using namespace Script::Data;

// Compares two views of one profile: the manager's memory through Dm(), and the file through
// Stored(). A difference between them shows a write that is still due.
class PlayerTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        PackageRealConfig();
    }
    static DataManager& Dm() { return DataManager::Instance(); }
    void Start() { ASSERT_TRUE(Dm().Start()) << Dm().ConfigFault(); }

    // What user.db holds, read past the data manager.
    template <class R>
    std::vector<R> Stored() {
        // A new connection for each call gives the rows committed by that moment, so a test can
        // read before and after a step.
        engine::db::Connection c;
        EXPECT_TRUE(c.Open((data / "user.db").string()).ok());
        auto rows = c.SelectAll<R>();
        EXPECT_TRUE(rows.ok()) << rows.status().message();
        return rows.value();
    }
    User StoredUser() {
        auto users = Stored<User>();
        EXPECT_EQ(users.size(), 1u);
        // The size check above does not stop the test, so an empty table yields a default User
        // here instead of an access past the end.
        return users.empty() ? User{} : users[0];
    }
    int StoredLevel(int item) {
        for (const auto& i : Stored<UserItem>())
            if (i.id == item) return i.itemLevel;
        // Tells a missing row from a locked item, whose level is 0.
        return -1;
    }
    // A profile written before the game starts, as an earlier run left it.
    void StoreProfile(const User& u, const std::vector<UserItem>& items) {
        // SetUp makes only the package folder, and SQLite does not create missing folders for a
        // new file.
        std::filesystem::create_directories(data);
        engine::db::Connection c;
        ASSERT_TRUE(c.Open((data / "user.db").string()).ok());
        // No table for level results is made, so a start on this profile has to supply those rows
        // itself.
        ASSERT_TRUE(c.CreateTable<User>().ok());
        ASSERT_TRUE(c.CreateTable<UserItem>().ok());
        ASSERT_TRUE(c.InsertOrReplace(u).ok());
        ASSERT_TRUE(c.InsertAll(items).ok());
    }
    static std::vector<UserItem> AllItems() {
        std::vector<UserItem> items;
        // Items 1 to 6 have type 1, items 7 to 11 type 2 and items 12 to 16 type 3. Only item 1 is
        // unlocked, at level 1.
        for (int id = 1; id <= 16; ++id)
            items.push_back({id, id <= 6 ? 1 : id <= 11 ? 2 : 3, 0, id == 1 ? 1 : 0});
        return items;
    }
};

TEST_F(PlayerTest, FirstStartCreatesTheProfile) {
    Start();
    const User u = StoredUser();
    EXPECT_EQ(u.uid, 1);
    EXPECT_EQ(u.id, 1);
    EXPECT_EQ(u.chapter, 1);
    EXPECT_EQ(u.soundOn, 1);
    EXPECT_EQ(u.shakeOn, 1);
    EXPECT_EQ(u.cannonLevel, 1);
    EXPECT_EQ(u.gunNowId, 1);
    // No value at all is expected here, which is different from an empty text.
    EXPECT_FALSE(u.gunLevels.has_value());
    for (int v : {u.diamaond, u.adsCost, u.pet1NowId, u.pet2NowId, u.vedioCount, u.pet1Count,
                  u.pet2Count, u.starsTotal, u.starsNow, u.guideStep})
        EXPECT_EQ(v, 0);

    const auto items = Stored<UserItem>();
    ASSERT_EQ(items.size(), 16u);
    for (const auto& i : items) {
        EXPECT_EQ(i.itemLevel, i.id == 1 ? 1 : 0) << i.id;
        EXPECT_EQ(i.itemType, Dm().GetItemConfig(i.id)->itemType);
        EXPECT_EQ(i.unlockStage, 0);
    }
    const auto levels = Stored<UserLevelData>();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].stars, 0);
    EXPECT_EQ(levels[0].minTime, 0);
    EXPECT_TRUE(Dm().PlayerDataFault().empty());
    EXPECT_FALSE(Dm().IsAdClosed());
}

TEST_F(PlayerTest, ADevelopmentBuildStartsRich) {
    // Must come before Start, because the starting amounts are set when the profile is created.
    engine::Application::setDebugBuild(true);
    Start();
    EXPECT_EQ(Dm().User().diamaond, 10000);
    EXPECT_EQ(StoredUser().starsNow, 10000);
}

TEST_F(PlayerTest, AStoredProfileGainsTheMissingLevelRowsOnce) {
    User u;
    u.chapter = 5;
    u.diamaond = 77;
    StoreProfile(u, AllItems());
    Start();
    EXPECT_EQ(Dm().User().diamaond, 77);
    const auto levels = Stored<UserLevelData>();
    ASSERT_EQ(levels.size(), 5u);
    // Chapter 5 means levels 1 to 4 were passed, so they get one star each, and level 5 is open
    // with none.
    for (const auto& l : levels) {
        EXPECT_EQ(l.stars, l.level < 5 ? 1 : 0) << l.level;
        EXPECT_EQ(l.minTime, 0);
    }
    EXPECT_FALSE(Dm().GetUserLevelData(6));

    engine::ResetAll();
    engine::Application::setPersistentDataPath(data.string());
    DataService::SetPackageFolder(package.string());
    Start();
    // The second start finds the rows present and adds no more.
    EXPECT_EQ(Stored<UserLevelData>().size(), 5u);
    EXPECT_EQ(Dm().GetUserLevelData(3)->stars, 1);
}

TEST_F(PlayerTest, UnlockedItemsOfATypeShareOneLevel) {
    std::vector<UserItem> items = AllItems();
    items[0].itemLevel = 3;  // gun 1
    items[3].itemLevel = 3;  // gun 4; gun 6 stays locked
    StoreProfile(User{}, items);
    Start();

    // Raising gun 1 from 3 to 4 takes the unlocked gun 4 along, while locked guns stay at 0.
    Dm().updateItemLevel(1, 1);
    EXPECT_EQ(Dm().GetIUserItem(1)->itemLevel, 4);
    EXPECT_EQ(Dm().GetIUserItem(4)->itemLevel, 4);
    EXPECT_EQ(Dm().GetIUserItem(6)->itemLevel, 0);
    // A newly unlocked gun joins at the shared level 4 instead of 0 + 1, and the others are not
    // raised by it.
    Dm().updateItemLevel(6, 1);
    EXPECT_EQ(Dm().GetIUserItem(6)->itemLevel, 4);
    EXPECT_EQ(Dm().GetIUserItem(2)->itemLevel, 0);

    // The first drone of a type starts at level 1.
    Dm().updateItemLevel(7, 1);
    EXPECT_EQ(Dm().GetIUserItem(7)->itemLevel, 1);

    EXPECT_EQ(StoredLevel(1), 3);  // rows follow one frame later
    h.Step(1);
    EXPECT_EQ(StoredLevel(1), 4);
    EXPECT_EQ(StoredLevel(4), 4);
    EXPECT_EQ(StoredLevel(6), 4);
    EXPECT_EQ(StoredLevel(7), 1);
    EXPECT_EQ(StoredLevel(2), 0);

    const auto guns = Dm().GetUserItemsByType(1);
    ASSERT_EQ(guns.size(), 6u);
    // The list holds locked guns too and runs in id order, so index 3 is gun 4.
    EXPECT_EQ(guns[3].id, 4);
    EXPECT_EQ(guns[3].itemLevel, 4);
}

// Changes the player in its first Update, the way a battle component does.
class Spender : public engine::ComponentOf<Spender> {
  public:
    // Keeps later frames from adding another 50 and asking for another write.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        DataManager::Instance().User().diamaond += 50;
        DataManager::Instance().UpdateUser();
        DataManager::Instance().UpdateUser();  // twice in one frame: the same row
    }
};

TEST_F(PlayerTest, TheUserRowIsWrittenOneFrameAfterTheRequest) {
    Start();
    engine::GameObject::Create("spender")->AddComponent<Spender>();
    h.Step(1);  // Update asks; the write waits for the next frame
    EXPECT_EQ(Dm().User().diamaond, 50);
    // The request was made inside this frame's Update, so the file still holds the old amount when
    // the frame ends.
    EXPECT_EQ(StoredUser().diamaond, 0);
    h.Step(1);
    EXPECT_EQ(StoredUser().diamaond, 50);

    // Between frames the next frame is the one after the request.
    Dm().User().guideStep = 3;
    Dm().UpdateUser();
    EXPECT_EQ(StoredUser().guideStep, 0);
    h.Step(1);
    EXPECT_EQ(StoredUser().guideStep, 3);
}

TEST_F(PlayerTest, LevelResultsAreStoredAtOnce) {
    Start();
    // No step follows these calls, because level results do not wait for the next frame as the
    // user and item rows do. The call for level 2 also creates its row, since a new profile has
    // only level 1.
    Dm().UpdateUserLevelStar(1, 42, 2);
    Dm().UpdateUserLevelStar(2, 0, 0);
    auto levels = Stored<UserLevelData>();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].minTime, 42);
    EXPECT_EQ(levels[0].stars, 2);
    Dm().UpdateUserLevelStar(1, 30, 3);
    EXPECT_EQ(Stored<UserLevelData>()[0].minTime, 30);
    EXPECT_EQ(Dm().GetUserLevelData(1)->stars, 3);
    EXPECT_EQ(Dm().GetUserLevelData(2)->stars, 0);
}

TEST_F(PlayerTest, AnItemNewerThanTheProfileIsMadeWhenUnlocked) {
    std::vector<UserItem> items = AllItems();
    items.pop_back();  // item 16 came with a later configuration
    StoreProfile(User{}, items);
    Start();
    // Unlike missing level rows, a missing item is not filled in at the start; it appears when it
    // is unlocked.
    EXPECT_FALSE(Dm().GetIUserItem(16));
    for (const auto& i : Dm().GetUserItemsByType(3))
        EXPECT_NE(i.id, 16);

    Dm().updateItemLevel(16, 1);
    ASSERT_TRUE(Dm().GetIUserItem(16));
    // No other item of type 3 is unlocked, so there is no shared level to join and it starts at 1.
    EXPECT_EQ(Dm().GetIUserItem(16)->itemLevel, 1);
    h.Step(1);
    EXPECT_EQ(StoredLevel(16), 1);

    Dm().updateItemLevel(99, 1);  // not configured at all
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no item with id 99"));
    EXPECT_FALSE(Dm().GetIUserItem(99));
}

TEST_F(PlayerTest, ChestBuffsAreKeptInOrderAndRemovedByIdentity) {
    Start();
    auto a = std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit);
    auto b = std::make_shared<BattleBuff>(BUFF_TYPE::ThrothroughSheild);
    // Has the same type as the first buff but is another object. Removing it must change nothing,
    // since shared pointers compare by address.
    auto stranger = std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit);
    Dm().AndBattleBuff(a);
    Dm().AndBattleBuff(b);
    Dm().RemoveBattleBuff(stranger);
    EXPECT_EQ(Dm().GameBuff, (std::vector<std::shared_ptr<BattleBuff>>{a, b}));
    Dm().RemoveBattleBuff(a);
    EXPECT_EQ(Dm().GameBuff, (std::vector<std::shared_ptr<BattleBuff>>{b}));
}

TEST_F(PlayerTest, ExitWritesWhatIsStillDueAndCloses) {
    Start();
    Dm().User().adsCost = 1;
    Dm().UpdateUser();
    Dm().updateItemLevel(1, 1);
    // No frame has run since the requests, so Exit itself must write both rows before it closes
    // the file.
    Dm().Exit();
    // The profile in memory can still be read after Exit, and an adsCost of 1 counts as ads
    // closed.
    EXPECT_TRUE(Dm().IsAdClosed());
    EXPECT_EQ(StoredUser().adsCost, 1);
    EXPECT_EQ(StoredLevel(1), 2);
    EXPECT_FALSE(Dm().userDbService);
}

}  // namespace

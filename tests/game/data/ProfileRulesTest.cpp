// A stored profile the game cannot use is kept aside whole, never written over row by row; counts
// never wrap; a save that keeps failing is shown to the player once.
#include "game/data/ProfileRules.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/MessageBox.h"
#include "game/data/DataManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using namespace Script::Data;
namespace fs = std::filesystem;

// StartAfter leaves the game running on the altered profile, so a test can question Dm() at once.
// The profile is one the game wrote itself, which makes the SQL passed in the only difference from
// a usable one.
class ProfileRulesTest : public datatest::ProfileTest {
  protected:
    // A profile made by the game, then changed behind its back, then the game started again.
    void StartAfter(const std::string& sql) {
        // This first start is there to have the game create user.db. Exit comes before the raw
        // SQL, so the file is edited between two runs and not during one.
        ASSERT_TRUE(Dm().Start());
        Dm().Exit();
        engine::ResetAll();
        // The data path and package folder are given again after the reset and before Start, which
        // looks for its files there.
        engine::Application::setPersistentDataPath(data.string());
        DataService::SetPackageFolder(package.string());
        Raw(sql);
        // Read after the SQL and before the restart: these are the altered bytes that the file
        // kept aside must match.
        before = ReadAll(data / "user.db");
        ASSERT_TRUE(Dm().Start());
    }
    std::string before;
};

TEST_F(ProfileRulesTest, AnUnusableProfileIsKeptAsideWholeAndANewGameStarts) {
    struct Case {
        const char* what;
        std::string sql;
        std::string reason;
    };
    // Each reason is a fragment looked for in the player's notice, so the notice has to name the
    // table, column or value at fault. 2000000000 still fits a 32-bit int, so those rows are
    // refused by the range rule and not by an overflow.
    const std::vector<Case> cases = {
        {"a missing table", "DROP TABLE userItem", "no table \"userItem\""},
        {"no user row", "DELETE FROM user", "no player row with uid 1, yet 0 player rows"},
        {"a wrong uid", "UPDATE user SET uid = 2", "no player row with uid 1, yet 1 player rows"},
        {"an extra NOT NULL column",
         "DROP TABLE userItem; CREATE TABLE userItem (id INTEGER PRIMARY KEY, itemType INTEGER, "
         "unlockStage INTEGER, itemLevel INTEGER, owner TEXT NOT NULL)",
         "column \"owner\""},
        {"a chapter beyond the bound", "UPDATE user SET chapter = 2000000000",
         "chapter 2000000000 is outside"},
        {"a negative balance", "UPDATE user SET diamaond = -5", "diamonds -5 is outside"},
        {"negative stars", "UPDATE user SET starsNow = -1", "stars -1 is outside"},
        {"an absurd item level", "UPDATE userItem SET itemLevel = 2000000000 WHERE id = 1",
         "item 1's level 2000000000"},
        {"four stars on a level", "UPDATE userLevelData SET stars = 4 WHERE level = 1",
         "level 1's stars 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's user.db and user.db.unreadable, so the first start makes a
        // new profile and the file kept aside belongs to this case.
        fs::remove_all(data);
        StartAfter(c.sql);
        const std::string notice = Dm().PlayerDataFault();
        EXPECT_NE(notice.find("kept as " + (data / "user.db.unreadable").string()),
                  std::string::npos)
            << notice;
        EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
        EXPECT_EQ(ReadAll(data / "user.db.unreadable"), before);  // not a byte changed
        // Chapter 1 with a single level row is the state of a new game. In the chapter case,
        // 2000000000 would show up here if anything had been carried over.
        EXPECT_EQ(Dm().User().chapter, 1);
        EXPECT_EQ(Dm().userLevelDatas.size(), 1u);
        // StartAfter opens with a Start of its own, so each round ends with the game stopped, the
        // engine reset and both folders set again.
        Dm().Exit();
        engine::ResetAll();
        engine::Application::setPersistentDataPath(data.string());
        DataService::SetPackageFolder(package.string());
    }
}

TEST_F(ProfileRulesTest, AProfileAtTheBoundsIsUsedAsItIs) {
    // The limits are inclusive: 100000 is the highest chapter and item level, and 2147483647 is
    // INT_MAX, the highest balance and star count.
    StartAfter(
        "UPDATE user SET chapter = 100000, diamaond = 2147483647, starsNow = 2147483647; "
        "UPDATE userItem SET itemLevel = 100000 WHERE id = 1");
    EXPECT_TRUE(Dm().PlayerDataFault().empty()) << Dm().PlayerDataFault();
    EXPECT_FALSE(fs::exists(data / "user.db.unreadable"));
    EXPECT_EQ(Dm().User().chapter, ProfileRules::kMaxChapter);
    // The SQL raised the chapter but added no level rows, so the start itself brings
    // userLevelDatas up to one entry for each chapter.
    EXPECT_EQ(Dm().userLevelDatas.size(), static_cast<size_t>(ProfileRules::kMaxChapter));
    // Upgrading at the top level keeps it there, and so is what is stored.
    Dm().updateItemLevel(1, 0);
    EXPECT_EQ(Dm().GetIUserItem(1)->itemLevel, ProfileRules::kMaxItemLevel);
}

TEST_F(ProfileRulesTest, CountsStayBetweenZeroAndTheLargestInteger) {
    struct Case {
        int count;
        long long delta;
        int expected;
    };
    // INT_MAX - 5 plus 10 would pass INT_MAX and stays there, and 10 - 25 would be -15 and becomes
    // 0. With 7 and LLONG_MAX even the long long sum would overflow, so the limit has to be
    // applied without relying on a plain addition.
    for (const Case& c : std::vector<Case>{{INT_MAX, 20, INT_MAX},
                                           {INT_MAX - 5, 10, INT_MAX},
                                           {10, -25, 0},
                                           {7, LLONG_MAX, INT_MAX},
                                           {7, LLONG_MIN, 0},
                                           {100, 5, 105}})
        EXPECT_EQ(ProfileRules::AddToCount(c.count, c.delta), c.expected)
            << c.count << " + " << c.delta;
}

TEST_F(ProfileRulesTest, ASaveThatKeepsFailingIsShownToThePlayerOnce) {
    ASSERT_TRUE(Dm().Start());
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    // With its table gone, each UpdateUser below fails, while the game goes on with the user it
    // holds in memory.
    Raw("DROP TABLE user");
    for (int i = 0; i < 4; ++i) {
        // The balance differs in each round, so no write could be passed over as unchanged.
        Dm().User().diamaond = 10 + i;
        Dm().UpdateUser();
        h.Step(1);
        EXPECT_FALSE(Dm().PlayerDataFault().empty());
        // One failure may be passing; the second in a row is told, and only once.
        EXPECT_EQ(engine::MessageBox::shown().size(), i == 0 ? 0u : 1u) << "after write " << i;
    }
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_NE(engine::MessageBox::shown()[0].message.find("could not be saved"), std::string::npos);
}

}  // namespace

// A user.db that cannot be read or written: the player is told, nothing is overwritten.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include "engine/db/Connection.h"
#include "game/data/DataManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using namespace Script::Data;
namespace fs = std::filesystem;

class PlayerFaultTest : public datatest::ProfileTest {
  protected:
    // Reads through a read-only connection of its own, so it sees what was committed and not the
    // manager's memory. The user row must exist, since SQLiteCpp throws when there is no row to
    // read.
    int StoredDiamonds() {
        SQLite::Database db((data / "user.db").string(), SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT diamaond FROM user WHERE uid = 1").getInt();
    }
};

TEST_F(PlayerFaultTest, AFileThatIsNotADatabaseIsKeptAsideAndANewGameStarts) {
    const std::string junk = "saved game from another program " + std::string(3000, '#');
    WriteFile(data / "user.db", junk);
    ASSERT_TRUE(Dm().Start());
    EXPECT_EQ(ReadAll(data / "user.db.unreadable"), junk);
    EXPECT_NE(Dm().PlayerDataFault().find("user.db.unreadable"), std::string::npos)
        << Dm().PlayerDataFault();
    EXPECT_NE(Dm().PlayerDataFault().find("not a database"), std::string::npos);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "kept as"));

    // The new profile is a working one.
    EXPECT_EQ(Dm().User().chapter, 1);
    // UpdateUser only asks for the write; the row reaches the file during the step below.
    Dm().User().diamaond = 5;
    Dm().UpdateUser();
    h.Step(1);
    EXPECT_EQ(StoredDiamonds(), 5);

    // A second bad file does not replace the first one kept.
    engine::ResetAll();
    // The folders are set again after ResetAll so that the second Start works on the same files as
    // the first.
    engine::Application::setPersistentDataPath(data.string());
    DataService::SetPackageFolder(package.string());
    WriteFile(data / "user.db", "again");
    ASSERT_TRUE(Dm().Start());
    EXPECT_EQ(ReadAll(data / "user.db.unreadable"), junk);
    // The second file takes a numbered name because the plain one is already in use.
    EXPECT_EQ(ReadAll(data / "user.db.unreadable.1"), "again");
}

TEST_F(PlayerFaultTest, ARowThatDoesNotFitIsUnreadableToo) {
    ASSERT_TRUE(Dm().Start());
    Dm().Exit();
    engine::ResetAll();
    engine::Application::setPersistentDataPath(data.string());
    DataService::SetPackageFolder(package.string());
    // SQLite keeps text that is no number even in an INTEGER column, so the file stays a valid
    // database and the fault shows only when the row is read into its type.
    Raw("UPDATE userItem SET itemLevel = 'high' WHERE id = 3");
    ASSERT_TRUE(Dm().Start());
    EXPECT_NE(Dm().PlayerDataFault().find("table \"userItem\", row 3: column \"itemLevel\""),
              std::string::npos)
        << Dm().PlayerDataFault();
    EXPECT_TRUE(fs::exists(data / "user.db.unreadable"));
    // The whole file was put aside, not just the bad row, so gun 3 is back at the locked level of
    // a new profile.
    EXPECT_EQ(Dm().GetIUserItem(3)->itemLevel, 0);
}

TEST_F(PlayerFaultTest, AFailedWriteIsReportedAndRetriedWithTheNextChange) {
    ASSERT_TRUE(Dm().Start());
    // With this table gone the user row could still be written but the item row cannot, which puts
    // the shared transaction of one frame to the test.
    Raw("DROP TABLE userItem");
    Dm().User().diamaond = 30;
    Dm().UpdateUser();
    Dm().updateItemLevel(1, 1);
    h.Step(1);
    EXPECT_NE(Dm().PlayerDataFault().find("no such table: userItem"), std::string::npos)
        << Dm().PlayerDataFault();
    EXPECT_EQ(StoredDiamonds(), 0);       // the frame's rows go together or not at all
    EXPECT_EQ(Dm().User().diamaond, 30);  // memory stays the truth

    Raw("CREATE TABLE userItem (id INTEGER PRIMARY KEY, itemType INTEGER, unlockStage INTEGER, "
        "itemLevel INTEGER)");
    // Only the user is changed here. The level of item 1 must still be due from the failed frame,
    // and it arrives as 2: the starting level 1 plus the earlier raise.
    Dm().User().diamaond = 31;
    Dm().UpdateUser();
    h.Step(1);
    // A write that succeeds clears the fault left by the failed one.
    EXPECT_TRUE(Dm().PlayerDataFault().empty()) << Dm().PlayerDataFault();
    EXPECT_EQ(StoredDiamonds(), 31);
    SQLite::Database db((data / "user.db").string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT itemLevel FROM userItem WHERE id = 1").getInt(), 2);
}

TEST_F(PlayerFaultTest, WithoutAWritableFolderTheGameRunsUnsaved) {
    WriteFile(root / "blocker", "x");
    // The configuration copies to a folder that works; the player's folder does not.
    ASSERT_TRUE(Dm().Start());
    Dm().Exit();
    engine::ResetAll();
    DataService::SetPackageFolder(package.string());
    engine::Application::setPersistentDataPath(data.string());
    DataService config("config.db", "");
    ASSERT_TRUE(config.ok());
    // The configuration and the profile are loaded by separate calls, so that the data path can be
    // changed between them.
    ASSERT_TRUE(Dm().LoadConfig(config).ok());
    config.Close();
    engine::Application::setPersistentDataPath((root / "blocker" / "data").string());
    EXPECT_FALSE(Dm().CheckAndLoadUser().ok());
    EXPECT_NE(Dm().PlayerDataFault().find("cannot be saved"), std::string::npos);
    // The load failed, yet a full new profile is in memory: first chapter, first gun and first
    // level row.
    EXPECT_EQ(Dm().User().chapter, 1);
    EXPECT_EQ(Dm().GetIUserItem(1)->itemLevel, 1);
    EXPECT_TRUE(Dm().GetUserLevelData(1));
    Dm().UpdateUser();
    h.Step(2);
    EXPECT_NE(Dm().PlayerDataFault().find("no player database is open"), std::string::npos);
}

}  // namespace

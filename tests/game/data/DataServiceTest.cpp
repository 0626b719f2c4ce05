/*
 * Checks how DataService brings a database file into the persistent data folder and what it
 * reports when it cannot. The path joins the folder, the file name and the version, and a copy is
 * made when no file has that path yet. The tests read the outcome from the service's status, from
 * the files on disk and from the log, whose debug lines show which steps ran. The fixture points
 * both folders at a fresh temporary place, so the package must be filled and a path changed before
 * the service is built.
 */
#include <gtest/gtest.h>

#include "game/data/DataService.h"
#include "game/data/config/Ai.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::DataTest;
using Script::Data::DataService;
namespace fs = std::filesystem;

std::vector<std::string> DebugLines(engine::LogCapture& log) {
    return log.Texts(engine::LogLevel::Debug);
}

TEST_F(DataTest, FirstStartOfAVersionCopiesThePackagedFileOnce) {
    PackageRealConfig();
    {
        DataService s("config.db", "1.0.7");
        ASSERT_TRUE(s.ok()) << s.status().message();
        EXPECT_EQ(s.path(), data.string() + "/config.db1.0.7");
        auto rows = s.getTable<Script::Data::Config::Ai>();
        ASSERT_TRUE(rows.ok());
        EXPECT_FALSE(rows.value().empty());
    }
    EXPECT_EQ(DebugLines(h.log()),
              (std::vector<std::string>{"Database not in Persistent path", "Database written",
                                        "Final PATH: " + data.string() + "/config.db1.0.7"}));
    EXPECT_FALSE(fs::exists(data / "config.db1.0.7.part"));

    // With the log emptied, a lone path line below proves that the second start copied nothing.
    h.log().Clear();
    { DataService again("config.db", "1.0.7"); }
    EXPECT_EQ(DebugLines(h.log()),
              (std::vector<std::string>{"Final PATH: " + data.string() + "/config.db1.0.7"}));

    // Another version gets its own copy.
    h.log().Clear();
    { DataService next("config.db", "1.0.8"); }
    EXPECT_TRUE(fs::exists(data / "config.db1.0.8"));
    EXPECT_EQ(DebugLines(h.log()).size(), 3u);
}

TEST_F(DataTest, WithoutAPackagedFileTheDatabaseStartsEmpty) {
    DataService s("user.db");
    ASSERT_TRUE(s.ok()) << s.status().message();
    EXPECT_EQ(s.path(), data.string() + "/user.db");
    EXPECT_TRUE(fs::exists(data / "user.db"));
    EXPECT_TRUE(h.log().Contains("Database written"));
    auto rows = s.getTable<Script::Data::Config::Ai>();  // no such table yet: a clear failure
    EXPECT_FALSE(rows.ok());
    EXPECT_NE(rows.status().message().find("no such table: Ai"), std::string::npos);
}

TEST_F(DataTest, AFolderThatCannotBeMadeIsReported) {
    // A regular file as the parent makes creating the folder fail, whatever permissions the user
    // has.
    WriteFile(root / "blocker", "a file where the data folder should be");
    engine::Application::setPersistentDataPath((root / "blocker" / "data").string());
    DataService s("user.db");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.status().kind(), engine::db::ErrorKind::Io);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "cannot write the database copy"));
}

}  // namespace

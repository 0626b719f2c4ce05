// What the binary does with its own files: the data folder it creates is private, a package
// without its configuration is named by path, and a win at the largest balance stores it.
#include <sys/stat.h>

#include <climits>

#include "GapshotRun.h"
#include "TestPaths.h"

namespace hostile {
namespace {

class StartAndSave : public GapshotTest {};

TEST_F(StartAndSave, TheDataFolderTheGameCreatesIsItsOwnersOnly) {
    const RunResult r = Gapshot({"--headless", "--frames", "5"}, "XDG_DATA_HOME=xdg");
    ASSERT_EQ(r.code, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(stat((dir / "xdg" / "com.gapshot.game").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(dir / "xdg" / "com.gapshot.game" / "user.db"));
}

TEST_F(StartAndSave, APackageWithoutItsConfigurationIsNamedByPath) {
    // The binary finds its package beside its own folder: a copy of it elsewhere has none.
    fs::create_directories(dir / "bin");
    fs::create_hard_link(GAPSHOT_BINARY, dir / "bin" / "gapshot");
    const RunResult r = Gapshot({"--headless", "--frames", "30", "--data-dir", data.string()}, "",
                                dir / "bin" / "gapshot");
    EXPECT_EQ(r.code, 1) << r.err;
    const std::string missing = std::string(GAPSHOT_SOURCE_DIR) + "/assets/config.db";
    EXPECT_NE(r.err.find("the packaged file " + missing + " is missing"), std::string::npos)
        << r.err;
    // Nothing empty was left to fail the next start with "no such table".
    EXPECT_FALSE(fs::exists(data / "config.db1.0.0"));
}

TEST_F(StartAndSave, AWinAtTheLargestBalanceKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(MakeProfile("UPDATE user SET diamaond = 2147483647"));
    WriteFile(dir / "win.json",
              R"({"steps": [{"seconds": 1.5}, {"bot": 120, "until": "Canvas/FinishPanel"},
                            {"frames": 10}]})");
    const RunResult r = Gapshot({"--headless", "--data-dir", data.string(), "--seed", "3",
                                 "--script", (dir / "win.json").string()});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(StoredInt(data / "user.db", "SELECT chapter FROM user WHERE uid = 1"), 2)
        << "the level was not won";
    EXPECT_EQ(StoredInt(data / "user.db", "SELECT diamaond FROM user WHERE uid = 1"), INT_MAX);
}

}  // namespace
}  // namespace hostile

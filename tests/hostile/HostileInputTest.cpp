// Hostile input through the real binary: whatever a file, a setting or a stored profile holds,
// the game starts or refuses with a clear message and the right exit code, and the player's
// profile is either untouched or kept aside whole. One row per kind of input.
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GapshotRun.h"
#include "TestPaths.h"

namespace hostile {
namespace {

enum class Profile {
    Unchanged,  // a profile made first; its rows are the same afterwards
    KeptAside,  // a profile made first, then broken; it is kept byte for byte beside a new one
    None,       // the run starts with no profile
};

// Writes what the run reads into the test's folder `dir` (the profile's folder is `data`) and
// adds arguments.
using Prepare =
    std::function<void(const fs::path& dir, const fs::path& data, std::vector<std::string>&)>;

struct Case {
    std::string name;
    Profile profile = Profile::Unchanged;
    // Breaks the profile (KeptAside) before the run; SQL on the stored user.db.
    std::string sql;
    Prepare prepare;
    int code = 0;
    std::string message;  // in the standard error, "" for none
    std::string absent;   // must not be in the standard error
    std::string env;
    std::string out;              // in the standard output, "" for nothing asked
    bool withoutPackage = false;  // a copy of the binary with no packaged configuration beside it
};

// Rows are named by their case in test output.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string kNested = std::string(200000, '[') + std::string(200000, ']');

// Remote settings read from a cloud folder of the test's own.
Prepare Cloud(std::string text) {
    return [text](const fs::path& dir, const fs::path&, std::vector<std::string>& args) {
        WriteFile(dir / "cloud" / "td_CloudData", text);
        args.push_back("--set");
        args.push_back("publisher.cloudFolder=" + (dir / "cloud").string());
    };
}

Prepare Prefs(std::string text) {
    return [text](const fs::path&, const fs::path& data, std::vector<std::string>&) {
        WriteFile(data / "prefs.json", text);
    };
}

// A scenario file of the test's own.
Prepare Script(std::string text) {
    return [text](const fs::path& dir, const fs::path&, std::vector<std::string>& args) {
        WriteFile(dir / "scenario.json", text);
        args.insert(args.end(), {"--script", (dir / "scenario.json").string()});
    };
}

// The command line in place of the usual one (the data folder is added).
Prepare CommandLine(std::vector<std::string> line) {
    return [line](const fs::path&, const fs::path& data, std::vector<std::string>& args) {
        args = line;
        args.insert(args.end(), {"--data-dir", data.string()});
    };
}

std::vector<Case> Cases() {
    std::vector<Case> c;
    // ---- JSON read from outside
    c.push_back({.name = "RemoteSettingsWithANumberBeyondRange",
                 .prepare = Cloud(R"({"C_InterTimeCd": 1e400})"),
                 .message = "number overflow parsing '1e400'"});
    c.push_back({.name = "RemoteSettingsOfTheWrongType",
                 .prepare = Cloud(R"({"C_InterTimeCd": "soon"})"),
                 .message = "\"C_InterTimeCd\" is not a 32-bit integer); using the packaged"});
    c.push_back({.name = "RemoteSettingsNestedDeep",
                 .prepare = Cloud(kNested),
                 .message = "nested deeper than 200 levels"});
    c.push_back({.name = "RemoteSettingsThatAreNotUtf8",
                 .prepare = Cloud("{\"C_VersionB\": \"\xff\"}"),
                 .message = "ill-formed UTF-8"});
    c.push_back({.name = "PreferencesWithANumberBeyondRange",
                 .prepare = Prefs(R"({"float": {"volume": 1e400}})"),
                 .message = "kept aside as"});
    c.push_back(
        {.name = "PreferencesNestedDeep", .prepare = Prefs(kNested), .message = "kept aside"});
    c.push_back({.name = "PreferencesWithAFloatBeyondFloat",
                 .prepare = Prefs(R"({"float": {"volume": 1e300}})"),
                 .message = "bad float value for key \"volume\""});
    c.push_back({.name = "InstallRecordThatIsNotJson",
                 .prepare =
                     [](const fs::path&, const fs::path& data, std::vector<std::string>&) {
                         WriteFile(data / "install.json", R"({"firstInstallTime": 17)");
                     },
                 .message = "install.json.unreadable; this start counts as the first"});
    // ---- numbers stored in the profile
    c.push_back({.name = "ChapterBeyondTheBound",
                 .profile = Profile::KeptAside,
                 .sql = "UPDATE user SET chapter = 2000000000",
                 .message = "chapter 2000000000 is outside"});
    c.push_back({.name = "NegativeBalance",
                 .profile = Profile::KeptAside,
                 .sql = "UPDATE user SET diamaond = -1",
                 .message = "diamonds -1 is outside"});
    c.push_back({.name = "AbsurdItemLevel",
                 .profile = Profile::KeptAside,
                 .sql = "UPDATE userItem SET itemLevel = 2147483647",
                 .message = "level 2147483647 is outside"});
    c.push_back({.name = "LeavingTimeAtTheMostNegative",
                 .sql = "UPDATE user SET chapter = 10",
                 .prepare = Prefs(R"({"string": {"PrevOffLine": "-9223372036854775808"}})")});
    c.push_back({.name = "LeavingTimeFarInTheFuture",
                 .sql = "UPDATE user SET chapter = 10",
                 .prepare = Prefs(R"({"string": {"PrevOffLine": "9223372036854775807"}})")});
    // ---- profiles the code cannot use
    c.push_back({.name = "ProfileWithATableMissing",
                 .profile = Profile::KeptAside,
                 .sql = "DROP TABLE userItem",
                 .message = "no table \"userItem\""});
    c.push_back({.name = "ProfileWithoutItsUserRow",
                 .profile = Profile::KeptAside,
                 .sql = "DELETE FROM user",
                 .message = "no player row with uid 1"});
    c.push_back({.name = "ProfileWithAWrongUid",
                 .profile = Profile::KeptAside,
                 .sql = "UPDATE user SET uid = 7",
                 .message = "no player row with uid 1, yet 1 player rows"});
    c.push_back({.name = "ProfileWithAnExtraNotNullColumn",
                 .profile = Profile::KeptAside,
                 .sql =
                     "ALTER TABLE userLevelData RENAME TO old; CREATE TABLE userLevelData (level "
                     "INTEGER PRIMARY KEY, minTime INTEGER, stars INTEGER, note TEXT NOT NULL); "
                     "INSERT INTO userLevelData SELECT level, minTime, stars, '' FROM old; "
                     "DROP TABLE old",
                 .message = "column \"note\" that no row of this game can fill"});
    // ---- paths from settings
    c.push_back({.name = "VersionThatClimbsOutOfTheDataFolder",
                 .prepare =
                     [](const fs::path&, const fs::path&, std::vector<std::string>& args) {
                         args.insert(args.end(), {"--set", "app.version=/../../escape"});
                     },
                 .code = 1,
                 .message = "the version \"/../../escape\" is not a plain version name"});
    c.push_back(
        {.name = "IdentifierThatClimbsOutOfTheDataFolder",
         .profile = Profile::None,
         .prepare =
             [](const fs::path&, const fs::path&, std::vector<std::string>& args) {
                 args = {"--headless", "--frames", "30", "--set", "app.identifier=../escape"};
             },
         .code = 1,
         .message = "the setting app.identifier \"../escape\" is not a plain folder name",
         .env = "XDG_DATA_HOME=xdg"});
    c.push_back({.name = "CloudFileLinkedFromOutsideItsFolder",
                 .prepare =
                     [](const fs::path& dir, const fs::path&, std::vector<std::string>& args) {
                         WriteFile(dir / "outside.json", "{\"C_VersionB\": broken");
                         fs::create_directories(dir / "cloud");
                         fs::create_symlink(dir / "outside.json", dir / "cloud" / "td_CloudData");
                         args.insert(args.end(), {"--set", "publisher.cloudFolder=" +
                                                               (dir / "cloud").string()});
                     },
                 .absent = "td_CloudData"});
    c.push_back({.name = "CloudFileOfTwoMegabytes",
                 .prepare = Cloud("{\"C_VersionB\": 1" + std::string(2 << 20, ' ') + "}"),
                 .message = "larger than 1048576 bytes"});
    // ---- the command line, scenario files and failed starts
    c.push_back({.name = "ScenarioWithAdsOfTheWrongType",
                 .prepare = Script(R"({"steps": [{"frames": 2}], "ads": 5})"),
                 .code = 1,
                 .message = "\"ads\" wants a text"});
    c.push_back({.name = "ScenarioNestedDeep",
                 .prepare = Script("{\"steps\": " + kNested + "}"),
                 .code = 1,
                 .message = "nested deeper than"});
    c.push_back({.name = "StoredTextThatIsNotUtf8Dumped",
                 .sql = "UPDATE user SET gunLevels = CAST(X'FF41' AS TEXT)",
                 .prepare = Script(R"({"steps": [{"dump": "table", "name": "user"}]})"),
                 .out = "\"gunLevels\": \"\xef\xbf\xbd"
                        "A\""});
    c.push_back({.name = "InfiniteSeconds",
                 .prepare = CommandLine({"--headless", "--seconds", "inf"}),
                 .code = 2,
                 .message = "--seconds: \"inf\" is not a number of seconds"});
    c.push_back({.name = "AbsurdFrameCount",
                 .prepare = CommandLine({"--headless", "--frames", "99999999999"}),
                 .code = 2,
                 .message = "--frames: \"99999999999\" is not a frame count"});
    c.push_back({.name = "LevelsBackwards",
                 .prepare = CommandLine({"--headless", "--autoplay", "--levels", "5-2"}),
                 .code = 2,
                 .message = "--levels wants A-B"});
    c.push_back({.name = "LevelsBeyondTheBound",
                 .prepare = CommandLine({"--headless", "--autoplay", "--levels", "100001"}),
                 .code = 2,
                 .message = "--levels wants A-B"});
    c.push_back({.name = "ScenarioWithoutItsConfiguration",
                 .profile = Profile::None,  // a first start: no local copy to fall back on
                 .prepare = Script(R"({"steps": [{"frames": 2}]})"),
                 .code = 1,
                 .message = "the packaged file " + std::string(GAPSHOT_SOURCE_DIR) +
                            "/assets/config.db is missing",
                 .out = "\"ok\": false",
                 .withoutPackage = true});
    return c;
}

class HostileInput : public GapshotTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HostileInput, EndsWithAClearMessageAndThePlayersProfileSafe) {
    const Case& c = GetParam();
    std::string before, rowsBefore;
    if (c.profile != Profile::None) {
        ASSERT_NO_FATAL_FAILURE(MakeProfile(c.sql));
        before = ReadAll(data / "user.db");
    }
    if (c.profile == Profile::Unchanged) {
        // What an ordinary start makes of the changed profile (level rows up to its chapter) is
        // the profile the hostile run must leave alone.
        if (!c.sql.empty()) {
            ASSERT_NO_FATAL_FAILURE(MakeProfile(""));
        }
        rowsBefore = Rows(data / "user.db");
    }
    std::vector<std::string> args = {"--headless", "--frames", "30", "--data-dir", data.string()};
    if (c.prepare) c.prepare(dir, data, args);

    fs::path binary = GAPSHOT_BINARY;
    if (c.withoutPackage) {
        // The binary finds its package beside its own folder: a copy of it elsewhere has none.
        binary = dir / "bin" / "gapshot";
        fs::create_directories(binary.parent_path());
        fs::create_hard_link(GAPSHOT_BINARY, binary);
    }
    const RunResult r = Gapshot(args, c.env, binary);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (!c.message.empty()) {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    if (!c.out.empty()) {
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
    if (!c.absent.empty()) {
        EXPECT_EQ(r.err.find(c.absent), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;  // the sanitizers' word

    switch (c.profile) {
        case Profile::Unchanged:
            EXPECT_EQ(Rows(data / "user.db"), rowsBefore);
            break;
        case Profile::KeptAside:
            EXPECT_EQ(ReadAll(data / "user.db.unreadable"), before);
            EXPECT_NE(
                r.err.find("The old file was kept as " + (data / "user.db.unreadable").string()),
                std::string::npos)
                << r.err;
            EXPECT_EQ(StoredInt(data / "user.db", "SELECT chapter FROM user WHERE uid = 1"), 1);
            break;
        case Profile::None:
            break;
    }
    // Nothing is written beyond the test's folder, whatever the settings said.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape"));
    EXPECT_FALSE(fs::exists(dir / "escape"));
}

INSTANTIATE_TEST_SUITE_P(Classes, HostileInput, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hostile

/*
 * Runs scenario scripts at two levels. In process, a JSON object goes straight to RunScenario and
 * the tests inspect the "ok", "dumps" and "failures" it returns; through the real binary, the
 * script is written to a file and the exit code and printed text are judged. A step that cannot be
 * done adds an entry to "failures" and the run continues, so entries are checked by index in step
 * order. Launches within one binary test share a data directory, so a later launch meets what an
 * earlier one left there.
 */
#include "app/ScenarioDriver.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TestPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/testing/Harness.h"
#include "plugins/ads/IronSource.h"
#include "tests/app/GapshotProcess.h"

namespace gapshot {
namespace {

using nlohmann::json;

class ScenarioDriverTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        // Set before LoadScene, so that scene 0 comes from the test data, whose Canvas/Home
        // objects the steps name.
        engine::Application::setAssetsPath(GAPSHOT_SOURCE_DIR "/tests/engine/testing/data");
        h.LoadScene(0);
    }
    // Files seeded here are the ones the run reads: the "table" dump takes its rows from user.db
    // in this folder.
    std::filesystem::path Data(const char* name) const {
        return std::filesystem::path(h.dataFolder()) / name;
    }
};

TEST_F(ScenarioDriverTest, RunsStepsAndDumpsWhatItIsAsked) {
    {
        // The inner scope closes the connection before RunScenario opens the same file.
        SQLite::Database db(Data("user.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE user (id INTEGER PRIMARY KEY, diamond INTEGER, name TEXT)");
        db.exec("INSERT INTO user VALUES (1, 25, 'first')");
    }
    // The temporary stream is destroyed at the end of the statement, so the line is on disk before
    // the run starts.
    std::ofstream(Data("analytics.jsonl")) << "{\"event\":\"DC_OPEN_APP\"}\n";
    const json result = RunScenario(json::parse(R"({"steps": [
        {"frames": 3},
        {"click": "Canvas/Home/Start"},
        {"press": "touch"}, {"seconds": 0.5}, {"release": "touch"},
        {"network": false},
        {"clock": 3600},
        {"dump": "texts", "paths": ["Canvas/Home/Start/Label", "Canvas/Nope"]},
        {"dump": "table", "name": "user"},
        {"dump": "analytics"}
    ]})"));
    // Still true although "Canvas/Nope" names nothing: a text dump answers null for such a path
    // and does not count it as a failure.
    EXPECT_TRUE(result["ok"]) << result.dump(2);
    ASSERT_EQ(result["dumps"].size(), 3u);
    EXPECT_EQ(result["dumps"][0]["value"],
              json::parse(R"({"Canvas/Home/Start/Label": "Play", "Canvas/Nope": null})"));
    EXPECT_EQ(result["dumps"][1]["value"],
              json::parse(R"([{"id": 1, "diamond": 25, "name": "first"}])"));
    // The line was there before the run: another run's.
    EXPECT_EQ(result["dumps"][2]["value"], json::array());
    // The network step sets state that outlives the run, so it can be read after RunScenario has
    // returned.
    EXPECT_EQ(engine::Application::internetReachability(),
              engine::NetworkReachability::NotReachable);
}

TEST_F(ScenarioDriverTest, StepsThatCannotBeDoneAreFailuresAndTheRunGoesOn) {
    {
        SQLite::Database db(Data("user.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE user (id INTEGER PRIMARY KEY)");
    }
    // Four steps that fail, then a valid dump: its result shows that the run got past them.
    const json result = RunScenario(json::parse(R"({"steps": [
        {"click": "Canvas/Home/Hidden"},
        {"click": "Canvas/Home/Cover/Under"},
        {"jump": 3},
        {"dump": "table", "name": "user; DROP TABLE user"},
        {"dump": "table", "name": "user"}
    ]})"));
    EXPECT_FALSE(result["ok"]);
    const json& f = result["failures"];
    // Must stop the test on a mismatch: indexing a const json array past its end is undefined
    // behaviour.
    ASSERT_EQ(f.size(), 4u) << result.dump(2);
    EXPECT_EQ(f[0]["error"], "\"Canvas/Home/Hidden\" could not be clicked");
    EXPECT_EQ(f[1]["error"], "\"Canvas/Home/Cover/Under\" could not be clicked");
    EXPECT_EQ(f[2]["error"], "unknown step {\"jump\":3}");
    EXPECT_EQ(f[3]["error"], "user.db has no table \"user; DROP TABLE user\"");
    // The table is still there: the name never reached the SQL text.
    ASSERT_EQ(result["dumps"].size(), 1u);
    // An empty array means the table exists with no rows; a missing table would have been a
    // failure instead.
    EXPECT_EQ(result["dumps"][0]["value"], json::array());
}

TEST_F(ScenarioDriverTest, AdStepsDriveTheScriptedNetworkOnlyWhenAskedFor) {
    const json steps = json::parse(R"({"steps": [{"ads": "videoReady"}, {"ads": "rewind"}]})");
    // With no "ads" key at the top level the scripted network is not chosen, so both ad steps
    // fail, even the well-formed "videoReady".
    PrepareScenario(json::object());
    json result = RunScenario(steps);
    ASSERT_EQ(result["failures"].size(), 2u);
    EXPECT_NE(
        result["failures"][0]["error"].get<std::string>().find("did not ask for the scripted"),
        std::string::npos);

    // The top-level "ads" chooses the network, while "ads" inside a step is a command to it; the
    // steps themselves are unchanged.
    json scripted = steps;
    scripted["ads"] = "scripted";
    PrepareScenario(scripted);
    auto& agent = plugins::ads::IronSource::Agent();
    agent.init("test-key");
    // No video is available after init alone, so the availability seen after the run comes from
    // the "videoReady" step.
    EXPECT_FALSE(agent.isRewardedVideoAvailable());
    result = RunScenario(scripted);
    ASSERT_EQ(result["failures"].size(), 1u) << result.dump(2);
    EXPECT_EQ(result["failures"][0]["error"], "unknown ad step \"rewind\"");
    EXPECT_TRUE(agent.isRewardedVideoAvailable());
}

TEST(ScenarioFileTest, BadFilesAreNamed) {
    const auto dir = std::filesystem::temp_directory_path() / "gapshot-scenario-test";
    std::filesystem::create_directories(dir);
    // Cut off inside the array, so it is not valid JSON; the next file parses but has no "steps".
    std::ofstream(dir / "broken.json") << "{\"steps\": [";
    std::ofstream(dir / "nosteps.json") << "{\"do\": 1}";
    json out;
    std::string error;
    EXPECT_FALSE(ReadScenarioFile((dir / "missing.json").string(), out, error));
    EXPECT_NE(error.find("cannot read the scenario file"), std::string::npos);
    EXPECT_FALSE(ReadScenarioFile((dir / "broken.json").string(), out, error));
    EXPECT_NE(error.find("broken.json"), std::string::npos);
    EXPECT_FALSE(ReadScenarioFile((dir / "nosteps.json").string(), out, error));
    EXPECT_NE(error.find("a scenario is an object with a \"steps\" array"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Hostile or mistyped scenario files through the real binary: a clear message and a failure
// exit, never an abort.
class ScenarioBinary : public apptest::TempDirTest {
  protected:
    // Each call overwrites scenario.json but keeps the data directory, so two calls in one test
    // act as two starts by the same player.
    apptest::Outcome Play(const std::string& text, std::vector<std::string> extra = {}) {
        const auto file = dir / "scenario.json";
        // Binary mode writes the bytes unchanged, which matters for scripts holding invalid UTF-8.
        std::ofstream(file, std::ios::binary) << text;
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(),
                                      "--script", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return apptest::RunGapshot(args);
    }
};

TEST_F(ScenarioBinary, BadFilesAreRefusedByName) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The bracket text is balanced, so depth is its fault: 200000 levels against a limit of 64.
    // 1e400 is beyond the range of a double, about 1.8e308, and the byte 0xFF never occurs in
    // UTF-8.
    const Case cases[] = {
        {R"({"steps": [], "ads": 5})", "\"ads\" wants a text"},
        {std::string(200000, '[') + std::string(200000, ']'), "nested deeper than 64"},
        {R"({"steps": [{"clock": 1e400}]})", "scenario.json: "},
        {"{\"steps\": [\"\xff\"]}", "scenario.json: "},
    };
    for (const Case& c : cases) {
        const apptest::Outcome o = Play(c.text);
        // Exit code 1 means the scenario was not played; one that ran with failed steps exits with
        // 3.
        EXPECT_EQ(o.code, 1) << c.message << "\n" << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST_F(ScenarioBinary, ValuesOfTheWrongTypeOrOutOfRangeAreFailuresNamingTheKey) {
    const apptest::Outcome o = Play(R"({"steps": [
        {"frames": -1}, {"frames": 1e12}, {"frames": "ten"}, {"seconds": 1e300},
        {"bot": -2}, {"clock": 1e300}, {"click": 7}, {"network": "off"},
        {"setting": {"ads.fillRate": [1]}}, {"dump": "texts", "paths": [3]},
        {"dump": 4}, {"press": ["touch"]}, {"frames": 2}
    ]})");
    EXPECT_EQ(o.code, 3) << o.err;
    const json result = json::parse(o.out);
    // Twelve messages for thirteen steps, since the closing {"frames": 2} is valid. 1e12 is a
    // whole value but parses as a floating-point number, so it is printed as 1000000000000.0.
    const std::vector<std::string> expected = {
        "\"frames\" wants a whole number from 0 to 5184000, not -1",
        "\"frames\" wants a whole number from 0 to 5184000, not 1000000000000.0",
        "\"frames\" wants a whole number from 0 to 5184000, not \"ten\"",
        "\"seconds\" wants a number of seconds from 0 to 86400, not 1e+300",
        "\"bot\" wants a number of seconds from 0 to 86400, not -2",
        "\"clock\" wants a number of seconds from -3153600000 to 3153600000, not 1e+300",
        "\"click\" wants a text",
        "\"network\" wants true or false",
        "setting \"ads.fillRate\" wants a text, a number or true/false",
        "\"paths\" wants an array of texts",
        "\"dump\" wants a text",
        "\"press\" wants a text",
    };
    ASSERT_EQ(result["failures"].size(), expected.size()) << o.out;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(result["failures"][i]["error"], expected[i]);
}

// A text in user.db that is not UTF-8 comes out replaced, not as an abort.
TEST_F(ScenarioBinary, DumpsReplaceInvalidUtf8) {
    // This launch makes the data directory; OPEN_CREATE below can create a database file but not
    // its folder.
    ASSERT_EQ(Play(R"({"steps": [{"frames": 30}]})").code, 0);
    {
        SQLite::Database db((dir / "data" / "user.db").string(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes (text TEXT)");
        // The bytes are 'A', 0xFF, 'B'; CAST to TEXT keeps them as they are, without checking the
        // encoding.
        db.exec("INSERT INTO notes VALUES (CAST(X'41FF42' AS TEXT))");
    }
    const apptest::Outcome o = Play(R"({"steps": [{"dump": "table", "name": "notes"}]})");
    ASSERT_EQ(o.code, 0) << o.err;
    // EF BF BD is U+FFFD, the replacement character. The literal is split because B is a hex digit
    // and would otherwise be read as part of the \xBD escape.
    EXPECT_EQ(json::parse(o.out)["dumps"][0]["value"][0]["text"],
              "A\xEF\xBF\xBD"
              "B");
}

TEST_F(ScenarioBinary, TheAnalyticsDumpHoldsOnlyThisRunsLines) {
    const std::string script = R"({"steps": [{"seconds": 3}, {"dump": "analytics"}]})";
    // Counts the lines in the file across launches, not those of the latest one.
    auto lines = [&] {
        const std::string text = apptest::ReadFile(dir / "data" / "analytics.jsonl");
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    apptest::Outcome o = Play(script);
    ASSERT_EQ(o.code, 0) << o.err;
    // The data directory was new, so the whole file belongs to this first launch.
    const size_t first = lines();
    ASSERT_GT(first, 0u) << "a start sends analytics";
    EXPECT_EQ(json::parse(o.out)["dumps"][0]["value"].size(), first);
    o = Play(script);
    ASSERT_EQ(o.code, 0) << o.err;
    // The file grows from launch to launch: with 5 lines after the first and 11 after the second,
    // the dump must hold 6. The dump is the last step, so a line written after it would break the
    // equality.
    EXPECT_EQ(json::parse(o.out)["dumps"][0]["value"].size(), lines() - first);
}

// An unusable configuration is a failed start: the scenario says so and the exit is not 0.
TEST_F(ScenarioBinary, AFailedStartIsNotASuccess) {
    std::filesystem::create_directories(dir / "data");
    // The game meets this text where it expects its configuration database, so the start fails.
    std::ofstream(dir / "data" / "config.db1.0.0") << "not a database";
    const apptest::Outcome o = Play(R"({"steps": [{"seconds": 3}, {"frames": 10}]})");
    EXPECT_EQ(o.code, 1) << o.err;
    const json result = json::parse(o.out);
    EXPECT_FALSE(result["ok"]);
    // One failure for the start itself, although the script has two steps: they are not reported
    // one by one.
    ASSERT_EQ(result["failures"].size(), 1u) << o.out;
    EXPECT_NE(result["failures"][0]["error"].get<std::string>().find("the game did not start"),
              std::string::npos);
}

}  // namespace
}  // namespace gapshot

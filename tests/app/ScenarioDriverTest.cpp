#include "app/ScenarioDriver.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/testing/Harness.h"
#include "plugins/ads/IronSource.h"

namespace gapshot {
namespace {

using nlohmann::json;

class ScenarioDriverTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        engine::Application::setAssetsPath(GAPSHOT_SOURCE_DIR "/tests/engine/testing/data");
        h.LoadScene(0);
    }
    std::filesystem::path Data(const char* name) const {
        return std::filesystem::path(h.dataFolder()) / name;
    }
};

TEST_F(ScenarioDriverTest, RunsStepsAndDumpsWhatItIsAsked) {
    {
        SQLite::Database db(Data("user.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE user (id INTEGER PRIMARY KEY, diamond INTEGER, name TEXT)");
        db.exec("INSERT INTO user VALUES (1, 25, 'first')");
    }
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
    EXPECT_TRUE(result["ok"]) << result.dump(2);
    ASSERT_EQ(result["dumps"].size(), 3u);
    EXPECT_EQ(result["dumps"][0]["value"],
              json::parse(R"({"Canvas/Home/Start/Label": "Play", "Canvas/Nope": null})"));
    EXPECT_EQ(result["dumps"][1]["value"],
              json::parse(R"([{"id": 1, "diamond": 25, "name": "first"}])"));
    EXPECT_EQ(result["dumps"][2]["value"], json::parse(R"([{"event": "DC_OPEN_APP"}])"));
    EXPECT_EQ(engine::Application::internetReachability(),
              engine::NetworkReachability::NotReachable);
}

TEST_F(ScenarioDriverTest, StepsThatCannotBeDoneAreFailuresAndTheRunGoesOn) {
    {
        SQLite::Database db(Data("user.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE user (id INTEGER PRIMARY KEY)");
    }
    const json result = RunScenario(json::parse(R"({"steps": [
        {"click": "Canvas/Home/Hidden"},
        {"click": "Canvas/Home/Cover/Under"},
        {"jump": 3},
        {"dump": "table", "name": "user; DROP TABLE user"},
        {"dump": "table", "name": "user"}
    ]})"));
    EXPECT_FALSE(result["ok"]);
    const json& f = result["failures"];
    ASSERT_EQ(f.size(), 4u) << result.dump(2);
    EXPECT_EQ(f[0]["error"], "\"Canvas/Home/Hidden\" could not be clicked");
    EXPECT_EQ(f[1]["error"], "\"Canvas/Home/Cover/Under\" could not be clicked");
    EXPECT_EQ(f[2]["error"], "unknown step {\"jump\":3}");
    EXPECT_EQ(f[3]["error"], "user.db has no table \"user; DROP TABLE user\"");
    // The table is still there: the name never reached the SQL text.
    ASSERT_EQ(result["dumps"].size(), 1u);
    EXPECT_EQ(result["dumps"][0]["value"], json::array());
}

TEST_F(ScenarioDriverTest, AdStepsDriveTheScriptedNetworkOnlyWhenAskedFor) {
    const json steps = json::parse(R"({"steps": [{"ads": "videoReady"}, {"ads": "rewind"}]})");
    PrepareScenario(json::object());
    json result = RunScenario(steps);
    ASSERT_EQ(result["failures"].size(), 2u);
    EXPECT_NE(
        result["failures"][0]["error"].get<std::string>().find("did not ask for the scripted"),
        std::string::npos);

    json scripted = steps;
    scripted["ads"] = "scripted";
    PrepareScenario(scripted);
    auto& agent = plugins::ads::IronSource::Agent();
    agent.init("test-key");
    EXPECT_FALSE(agent.isRewardedVideoAvailable());
    result = RunScenario(scripted);
    ASSERT_EQ(result["failures"].size(), 1u) << result.dump(2);
    EXPECT_EQ(result["failures"][0]["error"], "unknown ad step \"rewind\"");
    EXPECT_TRUE(agent.isRewardedVideoAvailable());
}

TEST(ScenarioFileTest, BadFilesAreNamed) {
    const auto dir = std::filesystem::temp_directory_path() / "gapshot-scenario-test";
    std::filesystem::create_directories(dir);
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

// Through the binary: a player who has reached level 21 opens the stage list (on page 2) and
// drags it right by an interface path; the earlier page fills and the list snaps to it. A drag
// from a point that is on nothing, and one without an end, are failures of their own steps.
TEST(ScenarioDragTest, DragStepsSlideTheStageListInTheRealGame) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gapshot-drag-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string run = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                            std::string(GAPSHOT_BINARY) + "' --headless --data-dir '" +
                            (dir / "data").string() + "'";
    ASSERT_EQ(std::system((run + " --autoplay --levels 1-20 > /dev/null 2>&1").c_str()), 0);
    const std::string page1 = "Canvas/StagePanel/panel/Scroll View/Viewport/Content/1";
    std::ofstream(dir / "drag.json") << json{
        {"steps",
         {{{"frames", 5}},
          {{"click", "Canvas/startPanel/stage"}},
          {{"frames", 20}},
          {{"dump", "texts"}, {"paths", {page1 + "/items(Clone)/tile1/text"}}},
          {{"drag", "Canvas/StagePanel/panel/Scroll View"}, {"by", {700, 0}}},
          {{"seconds", 0.5}},
          {{"dump", "texts"},
           {"paths", {page1 + "/items(Clone)/tile1/text", page1 + "/items(Clone)/tile20/text"}}},
          {{"drag", "Canvas/Nope"}, {"by", {10, 0}}},
          {{"drag", {10, 10}}}}}};
    const std::string out = (dir / "out.json").string();
    std::system(
        (run + " --script '" + (dir / "drag.json").string() + "' > '" + out + "' 2>/dev/null")
            .c_str());
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = text.find("{\n");
    ASSERT_NE(start, std::string::npos) << text;
    const json result = json::parse(text.substr(start), nullptr, false);
    ASSERT_FALSE(result.is_discarded()) << text;
    ASSERT_EQ(result["dumps"].size(), 2u) << result.dump(2);
    EXPECT_EQ(result["dumps"][0]["value"].begin().value(), nullptr) << "page 1 filled too soon";
    EXPECT_EQ(result["dumps"][1]["value"][page1 + "/items(Clone)/tile1/text"], "1");
    EXPECT_EQ(result["dumps"][1]["value"][page1 + "/items(Clone)/tile20/text"], "20");
    ASSERT_EQ(result["failures"].size(), 2u) << result.dump(2);
    EXPECT_EQ(result["failures"][0]["step"], 7);
    EXPECT_EQ(result["failures"][1]["error"], "a drag needs \"to\" or \"by\"");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gapshot

// The rating prompt and the game list through the real binary, against the real service: what
// the player's data folder keeps across runs and what the game shows from the service's answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "game/ui/PromoPaths.h"
#include "game/ui/UiPaths.h"
#include "tests/app/GapshotProcess.h"
#include "tools/publisher-service/PublisherService.h"

namespace {

using nlohmann::json;

class PublisherServicesBinary : public apptest::TempDirTest {
  protected:
    apptest::Outcome Play(const json& steps, std::vector<std::string> extra = {}) {
        const auto file = dir / "scenario.json";
        std::ofstream(file) << json{{"steps", steps}}.dump();
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(),
                                      "--script", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return apptest::RunGapshot(args);
    }
};

TEST_F(PublisherServicesBinary, TheRatingPromptOpensOnceAcrossRuns) {
    // A cloud file that puts the prompt on the first level's home screen.
    std::filesystem::create_directories(dir / "cloud");
    std::ifstream packaged(std::string(GAPSHOT_SOURCE_DIR) + "/assets/JsonData/td_CloudData.json");
    std::string cloud((std::istreambuf_iterator<char>(packaged)), {});
    cloud = std::regex_replace(cloud, std::regex(R"("C_RatePanelLevel":\s*\d+)"),
                               "\"C_RatePanelLevel\": 0");
    std::ofstream(dir / "cloud" / "td_CloudData.json") << cloud;
    const std::vector<std::string> extra = {"--set",
                                            "publisher.cloudFolder=" + (dir / "cloud").string()};
    const json steps = {{{"seconds", 1.5}},
                        {{"dump", "texts"}, {"paths", {PromoPaths::kRateTitle}}},
                        {{"click", PromoPaths::kRateClose}},
                        {{"seconds", 0.5}}};
    apptest::Outcome first = Play(steps, extra);
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("Enjoying Gapshot?"), std::string::npos) << first.out;
    EXPECT_NE(apptest::ReadFile(dir / "data" / "prefs.json").find("RateShow"), std::string::npos);

    // The next start remembers: no panel to close.
    apptest::Outcome second = Play(steps, extra);
    EXPECT_EQ(second.code, 3) << second.out;
    EXPECT_NE(second.out.find(PromoPaths::kRateClose), std::string::npos);
}

TEST_F(PublisherServicesBinary, TheGameListShowsTheServicesEntriesInOrder) {
    std::string error;
    ASSERT_TRUE(publisher_service::WriteSampleFolder((dir / "service").string(), &error)) << error;
    publisher_service::PublisherService service({(dir / "service").string(), "k%m!r*t+"});
    ASSERT_GT(service.Start(), 0);
    const std::string list = "GameCenter/GameCenterCanvas/Window/List/GameCenterObject/";
    const std::string rows = list + "listView/Viewport/Content/";
    const json steps = {{{"seconds", 1.5}},
                        {{"click", UiPaths::Full(PromoPaths::kGamesButton)}},
                        // Headless frames run far faster than real time: half an hour of game time
                        // gives the answer several seconds of real time even on a busy machine.
                        {{"seconds", 1800}},
                        {{"dump", "texts"},
                         {"paths",
                          {list + "HotRecommend/Description", rows + "item1/Description",
                           rows + "item2/Description"}}}};
    const apptest::Outcome o =
        Play(steps, {"--set", "recommend.gameCenterBaseUrl=" + service.BaseUrl() + "/"});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    const json texts = json::parse(o.out)["dumps"][0]["value"];
    EXPECT_EQ(texts[list + "HotRecommend/Description"],
              "Smash the stack before the clock runs out");
    EXPECT_EQ(texts[rows + "item1/Description"], "Slip through the spinning rings");
    EXPECT_EQ(texts[rows + "item2/Description"], "Grow a garden one block at a time");
}

}  // namespace

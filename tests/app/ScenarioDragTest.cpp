// Scenario drag steps, through the binary: the stage list slid by a finger drag in the real game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include "TestPaths.h"

namespace gapshot {
namespace {

using nlohmann::json;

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

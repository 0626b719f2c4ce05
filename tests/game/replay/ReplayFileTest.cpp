// Recorded battles on disk: the document read back whole, what is refused and why, and the
// folder that keeps the newest twenty.
#include "game/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/JsonText.h"
#include "engine/testing/Harness.h"
#include "game/replay/BattleRecorder.h"

namespace {

namespace fs = std::filesystem;
using replay::Recording;

// Builds one complete recording in memory and puts it through the replay reader and writer in
// three ways: a round trip through a real file, single edits that must each be refused with a
// known reason, and repeated storing into a folder that prunes itself. Sample() feeds all three
// tests, so its values have to stay acceptable to the reader. The damage cases reach into its
// inputs by index, so reordering them changes what those cases test. Files are written below the
// harness's data folder.
Recording Sample() {
    Recording r;
    r.build = "0123456789abcdef";
    r.game = "1.0.0";
    // Above 2,147,483,647, so a seed squeezed through a signed 32-bit integer on its way to disk
    // or back would not compare equal.
    r.seed = 4'000'000'000u;
    r.level = 7;
    r.chapter = 9;
    r.guideStep = 4;
    r.gun = {3, 12};
    // drone2 keeps its default, so the round trip also covers a drone that was never set.
    r.drone1 = {7, 5};
    r.diamonds = 250;
    r.videoReady = true;
    r.holdFree = true;
    r.homeFrames = 75;
    // Frames may repeat but not go back: two commands share frame 40. The click alone carries a
    // button path.
    r.inputs = {{0, BattleCommand::Press, {}},
                {40, BattleCommand::Release, {}},
                {40, BattleCommand::Laser, {}},
                {300, BattleCommand::Click, "Canvas/relivePanel/videoBtn"},
                {301, BattleCommand::SlowMotion, {}}};
    // Filled by position, so the values must follow the order of the members.
    r.outcome = {false, 900, 15, 3, 1, 42, 1, 2};
    return r;
}

// The temporary stream closes at the end of the statement, so the text is fully on disk before a
// reader opens it. An existing file is replaced, which lets one path serve several bad documents.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// Copies the raw characters, whitespace included; a file that cannot be opened gives an empty
// string.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplayFileTest : public engine::test::EngineTest {
  protected:
    // Only the path is made here; the folder itself does not exist until a test creates it.
    fs::path folder = fs::path(h.dataFolder()) / "replays";
};

TEST_F(ReplayFileTest, ARecordingIsReadBackAsItWasWritten) {
    const fs::path file = fs::path(h.dataFolder()) / "r.json";
    std::string error;
    ASSERT_TRUE(replay::WriteRecording(file, Sample(), &error)) << error;
    const auto back = replay::ReadRecording(file, &error);
    ASSERT_TRUE(back) << error;
    const Recording s = Sample();
    EXPECT_EQ(back->build, s.build);
    EXPECT_EQ(back->seed, s.seed);
    EXPECT_EQ(back->level, s.level);
    EXPECT_EQ(back->chapter, s.chapter);
    EXPECT_EQ(back->guideStep, s.guideStep);
    EXPECT_EQ(back->gun, s.gun);
    EXPECT_EQ(back->drone1, s.drone1);
    EXPECT_EQ(back->drone2, s.drone2);
    EXPECT_EQ(back->diamonds, s.diamonds);
    EXPECT_TRUE(back->videoReady);
    EXPECT_TRUE(back->holdFree);
    EXPECT_EQ(back->homeFrames, 75);
    EXPECT_EQ(back->inputs, s.inputs);
    EXPECT_EQ(back->outcome, s.outcome);
}

TEST_F(ReplayFileTest, DamagedOrHostileDocumentsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        // A fragment looked for inside the message, not the whole message.
        const char* reason;
    };
    // The edits rely on Sample(): inputs[2] drops from frame 40 to 10, below the 40 before it, and
    // outcome.frames becomes 100 although the last command comes at frame 301.
    const Case cases[] = {
        {"another format", [](auto& j) { j["format"] = "scenario"; }, "not a recorded battle"},
        {"a later version", [](auto& j) { j["version"] = 2; }, "format version 2"},
        {"no seed", [](auto& j) { j.erase("seed"); }, "seed is missing"},
        {"a level beyond the game", [](auto& j) { j["level"] = 10000; }, "level is 10000"},
        {"a negative seed", [](auto& j) { j["seed"] = -1; }, "seed is -1"},
        {"a weapon level as text", [](auto& j) { j["weapons"]["gun"]["level"] = "9"; },
         "weapons.gun.level is not a whole number"},
        {"frames out of order", [](auto& j) { j["inputs"][2][0] = 10; }, "out of order"},
        {"an unknown command", [](auto& j) { j["inputs"][1][1] = "jump"; }, "names no command"},
        {"a click without a button", [](auto& j) { j["inputs"][3].erase(2); },
         "only a click, names a button"},
        {"a button path with control bytes", [](auto& j) { j["inputs"][3][2] = "Canvas/\x01/x"; },
         "names no button path"},
        {"a press naming a button", [](auto& j) { j["inputs"][0].push_back("Canvas/a"); },
         "only a click, names a button"},
        {"inputs that are not a list", [](auto& j) { j["inputs"] = 5; }, "inputs is not a list"},
        {"an end before the last command", [](auto& j) { j["outcome"]["frames"] = 100; },
         "outcome.frames is 100"},
        {"more towers cleared than there are", [](auto& j) { j["outcome"]["cleared"] = 4; },
         "outcome.cleared is 4"},
        {"a top-level list", [](auto& j) { j = nlohmann::json::array({1}); }, "not an object"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so one damage cannot hide behind an earlier one.
        nlohmann::json j = replay::ToJson(Sample());
        c.damage(j);
        std::string error;
        EXPECT_FALSE(replay::FromJson(j, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }

    const fs::path file = fs::path(h.dataFolder()) / "bad.json";
    std::string error;
    Write(file, "{\"format\": \"gapshot-replay\", ");
    EXPECT_FALSE(replay::ReadRecording(file, &error));
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
    // Balanced brackets are valid JSON grammar, so this refusal comes from the nesting depth of
    // 100, not from a syntax error.
    Write(file, std::string(100, '[') + std::string(100, ']'));
    EXPECT_FALSE(replay::ReadRecording(file, &error));
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
    // One byte over the limit. Blanks alone are not JSON either, so getting the size message shows
    // that the size is checked before parsing.
    Write(file, std::string(replay::kMostFileBytes + 1, ' '));
    EXPECT_FALSE(replay::ReadRecording(file, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_FALSE(replay::ReadRecording(fs::path(h.dataFolder()) / "none.json", &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(ReplayFileTest, TheFolderKeepsTheNewestAndLeavesWhatIsNotOursAlone) {
    fs::create_directories(folder);
    Write(folder / "notes.txt", "mine");
    Write(folder / "007x.json", "mine");
    fs::create_directory(folder / "99.json");  // a folder by a recording's name
    const fs::path outside = fs::path(h.dataFolder()) / "precious";
    Write(outside, "keep");
    // A link with a recording's name must be neither pruned nor followed to its target.
    fs::create_symlink(outside, folder / "0.json");

    std::string error;
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(replay::StoreRecording(folder, Sample(), replay::kKept, &error)) << error;
    // Stores number the files 1 to 25 and the five lowest go, leaving 6 to 25. The order is
    // numeric, since by text 9.json would come last, and the folder 99.json does not push the
    // numbering to 100.
    const auto kept = replay::NumberedRecordings(folder);
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front().filename(), "6.json");
    EXPECT_EQ(kept.back().filename(), "25.json");
    EXPECT_TRUE(replay::ReadRecording(kept.back(), &error)) << error;
    // symlink_status looks at the link itself, where a plain exists would answer for its target.
    for (const char* name : {"notes.txt", "007x.json", "99.json", "0.json"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / name))) << name;
    EXPECT_EQ(Read(outside), "keep");
}

}  // namespace

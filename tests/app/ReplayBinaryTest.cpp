// Recorded battles through the real binary: --autoplay records every level into the data
// folder, --replay plays each back to the same end, and a recording that no longer matches the
// battle, or is no recording at all, is refused loudly.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <vector>

#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kMismatch = 4;

// The result line without the diamonds, which count what the finish panel paid after the battle.
json BattleFields(json line) {
    line.erase("diamonds");
    return line;
}

json LastLine(const std::string& out) {
    std::istringstream in(out);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return json::parse(last, nullptr, false);
}

std::vector<std::string> TextLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ReplayBinary : public TempDirTest {
  protected:
    fs::path data() const { return dir / "data"; }
    fs::path Recording(int n) const { return data() / "replays" / (std::to_string(n) + ".json"); }

    // Plays levels 1..last with the bot; what it printed, line by line.
    std::vector<std::string> AutoplayText(int last) const {
        const Outcome o = RunGapshot({"--headless", "--autoplay", "--levels",
                                      "1-" + std::to_string(last), "--data-dir", data().string()});
        EXPECT_EQ(o.code, 0) << o.err;
        return TextLines(o.out);
    }

    // The same as result lines.
    std::vector<json> Autoplay(int last) const {
        std::vector<json> lines;
        for (const std::string& line : AutoplayText(last))
            if (!line.empty()) lines.push_back(json::parse(line));
        return lines;
    }

    fs::path Edited(int n, const std::function<void(json&)>& edit) const {
        std::ifstream in(Recording(n));
        json j = json::parse(in);
        edit(j);
        const fs::path out = dir / ("edited-" + std::to_string(n) + ".json");
        std::ofstream(out) << j.dump();
        return out;
    }
};

TEST_F(ReplayBinary, TenRecordedLevelsPlayBackToTheSameEndEveryTime) {
    const std::vector<json> played = Autoplay(10);
    ASSERT_EQ(played.size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        ASSERT_TRUE(fs::exists(Recording(level))) << level;
        for (int run = 0; run < 2; ++run) {
            const Outcome o = RunGapshot({"--headless", "--replay", Recording(level).string()});
            ASSERT_EQ(o.code, 0) << "level " << level << ": " << o.err;
            EXPECT_EQ(BattleFields(LastLine(o.out)), BattleFields(played[level - 1]))
                << "level " << level;
        }
    }
}

TEST_F(ReplayBinary, AutoplayAndReplayPrintTheSameResultLineToTheByte) {
    // Compact JSON, every field, the keys in name order.
    const std::regex form(R"(\{"diamonds":(\d+),"gunLevel":\d+,"level":(\d+),"revives":\d+,)"
                          R"("stars":\d,"taps":(\d+),"time":\d+,"towers":\d+,"won":(true|false),)"
                          R"("wrecks":\d+\})");
    // Held fire, and the hold-free mode whose taps the line counts.
    for (const bool holdFree : {false, true}) {
        SCOPED_TRACE(holdFree ? "hold-free" : "held");
        const fs::path folder = dir / (holdFree ? "hold-free" : "held");
        fs::create_directories(folder);
        if (holdFree) std::ofstream(folder / "prefs.json") << R"({"int": {"access_hold_free": 1}})";
        const Outcome played = RunGapshot(
            {"--headless", "--autoplay", "--levels", "1-2", "--data-dir", folder.string()});
        ASSERT_EQ(played.code, 0) << played.err;
        const std::vector<std::string> lines = TextLines(played.out);
        ASSERT_EQ(lines.size(), 2u);
        for (int level = 1; level <= 2; ++level) {
            const std::string& line = lines[static_cast<size_t>(level - 1)];
            std::smatch autoplay;
            ASSERT_TRUE(std::regex_match(line, autoplay, form)) << line;
            EXPECT_EQ(autoplay[2], std::to_string(level));
            EXPECT_EQ(autoplay[4], "true");
            EXPECT_EQ(autoplay[3] != "0", holdFree) << line;

            // The replay prints that one line and nothing else; only its diamonds may differ
            // (the finish panel pays after the battle).
            const fs::path recording = folder / "replays" / (std::to_string(level) + ".json");
            const Outcome o = RunGapshot({"--headless", "--replay", recording.string()});
            ASSERT_EQ(o.code, 0) << o.err;
            const std::vector<std::string> replayed = TextLines(o.out);
            ASSERT_EQ(replayed.size(), 1u) << o.out;
            std::smatch replay;
            ASSERT_TRUE(std::regex_match(replayed[0], replay, form)) << replayed[0];
            std::string expected = line;
            expected.replace(static_cast<size_t>(autoplay.position(1)),
                             static_cast<size_t>(autoplay.length(1)), replay[1].str());
            EXPECT_EQ(replayed[0], expected);
        }
    }
}

TEST_F(ReplayBinary, AChangedBattleOrAnotherBuildThatNoLongerMatchesFailsLoudly) {
    ASSERT_EQ(Autoplay(2).size(), 2u);

    // Another build whose battle still plays the same: the result, with a note.
    Outcome o = RunGapshot({"--headless", "--replay",
                            Edited(2, [](json& j) { j["build"] = "0000000000000000"; }).string()});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(LastLine(o.out).value("level", 0), 2);
    EXPECT_NE(o.err.find("made by build 0000000000000000"), std::string::npos) << o.err;

    // Another build whose battle ends otherwise: no result line, what differs, exit code 4.
    o = RunGapshot({"--headless", "--replay", Edited(2, [](json& j) {
                                                  j["build"] = "0000000000000000";
                                                  j["outcome"]["time"] =
                                                      j["outcome"]["time"].get<int>() + 5;
                                              }).string()});
    EXPECT_EQ(o.code, kMismatch);
    EXPECT_EQ(o.out.find("\"won\""), std::string::npos) << o.out;
    EXPECT_NE(o.err.find("does not play back as recorded"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("where the recording has"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("made by build 0000000000000000"), std::string::npos) << o.err;

    // The same build with the battle's commands changed: it cannot end as recorded.
    o = RunGapshot(
        {"--headless", "--replay", Edited(1, [](json& j) {
                                       j["inputs"] = json::array({json::array({0, "press"})});
                                   }).string()});
    EXPECT_EQ(o.code, kMismatch) << o.out;
    EXPECT_NE(o.err.find("does not play back as recorded"), std::string::npos) << o.err;
}

TEST_F(ReplayBinary, ADamagedFileIsRefusedWithTheReasonAndTouchesNothing) {
    const fs::path bad = dir / "bad.json";
    std::ofstream(bad) << R"({"format": "gapshot-replay", "version": 1, "seed": "x"})";
    Outcome o = RunGapshot({"--headless", "--replay", bad.string()});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("cannot be played back"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("build is missing"), std::string::npos) << o.err;

    o = RunGapshot({"--headless", "--replay", (dir / "none.json").string()});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("cannot be read"), std::string::npos) << o.err;

    o = RunGapshot({"--headless", "--replay", bad.string(), "--data-dir", data().string()});
    EXPECT_EQ(o.code, 2);
    EXPECT_FALSE(fs::exists(data()));
}

}  // namespace
}  // namespace apptest

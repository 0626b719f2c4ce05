// However a run ends, the scene is destroyed before the last save: the time of leaving is in
// prefs.json and a change made in the very last frame is in user.db. Through the real binary.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class QuitPath : public TempDirTest {
  protected:
    fs::path data() const { return dir / "data"; }

    // The stored time of leaving, or nothing.
    std::optional<long long> LeftAt() const {
        const json prefs = json::parse(ReadFile(data() / "prefs.json"), nullptr, false);
        if (!prefs.is_object() || !prefs.contains("string")) return std::nullopt;
        const json& strings = prefs["string"];
        if (!strings.contains("PrevOffLine")) return std::nullopt;
        return std::stoll(strings["PrevOffLine"].get<std::string>());
    }

    int StoredDiamonds() const {
        SQLite::Database db((data() / "user.db").string(), SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT diamaond FROM user").getInt();
    }

    fs::path Script(const std::string& text) const {
        const fs::path p = dir / "scenario.json";
        std::ofstream(p) << text;
        return p;
    }
};

TEST_F(QuitPath, HeadlessEndStoresTheTimeOfLeaving) {
    const Outcome o = RunGapshot({"--headless", "--frames", "240", "--data-dir", data().string()});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(LeftAt().has_value()) << ReadFile(data() / "prefs.json");
}

TEST_F(QuitPath, ClosingTheWindowStoresTheTimeOfLeaving) {
    const fs::path db = data() / "user.db";
    // Closed once the start scene has opened the player's database and the game scene has had time
    // to load behind it (5 s of 50 ms polls: a sanitizer build on a busy machine needs over 1 s).
    int polls = 0;
    const Outcome o = RunGapshotUntil({"--data-dir", data().string()},
                                      [&] { return fs::exists(db) && ++polls > 100; });
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(LeftAt().has_value()) << ReadFile(data() / "prefs.json");
}

// The bot's run ends cleanly at level 6; the next start, 59 minutes on, offers 5 x 5 diamonds,
// and the claim made in the last frame before quitting is stored.
TEST_F(QuitPath, OfflineRewardAfterTheBotAndAClaimInTheLastFrame) {
    Outcome o = RunGapshot({"--headless", "--autoplay", "--levels", "1-5", "--seed", "3",
                            "--data-dir", data().string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    ASSERT_TRUE(LeftAt().has_value());
    const int before = StoredDiamonds();

    const fs::path script = Script(R"({"steps": [
        {"clock": 3540}, {"seconds": 2},
        {"dump": "texts", "paths": ["Canvas/offlinePanel/coin"]},
        {"click": "Canvas/offlinePanel/confirm"}
    ]})");
    o = RunGapshot({"--headless", "--script", script.string(), "--data-dir", data().string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    const json result = json::parse(o.out);
    EXPECT_EQ(result["dumps"][0]["value"]["Canvas/offlinePanel/coin"], "25") << o.out;
    EXPECT_EQ(StoredDiamonds(), before + 25);
}

// The restart step quits as a player would (the time of leaving is stored at the scenario's clock,
// here set an hour back) and starts again on the same folder, which offers the reward for it.
TEST_F(QuitPath, ARestartStepQuitsCleanlyAndStartsAgain) {
    ASSERT_EQ(
        RunGapshot({"--headless", "--autoplay", "--levels", "1-5", "--data-dir", data().string()})
            .code,
        0);
    const fs::path script = Script(R"({"steps": [
        {"seconds": 2}, {"clock": -3540}, {"restart": true}, {"clock": 3540}, {"seconds": 2},
        {"dump": "texts", "paths": ["Canvas/offlinePanel/coin"]}
    ]})");
    const Outcome o =
        RunGapshot({"--headless", "--script", script.string(), "--data-dir", data().string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(json::parse(o.out)["dumps"][0]["value"]["Canvas/offlinePanel/coin"], "25") << o.out;
}

}  // namespace
}  // namespace apptest

// The real binary killed at random moments while the bot plays: every time, the profile reads as a
// sound database, nothing was kept aside as unreadable, and the player's progress (the furthest
// level, the stars of each level, the item levels) never goes backwards from one kill to the next.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "GapshotRun.h"
#include "TestPaths.h"

namespace hostile {
namespace {

struct Progress {
    int chapter = 0;
    std::map<int, int> stars;       // level -> stars
    std::map<int, int> itemLevels;  // item id -> level
};

// Opened for writing, as the next start opens it: a kill in the middle of a transaction leaves a
// journal that is rolled back on opening.
Progress ReadProgress(const fs::path& db) {
    SQLite::Database d(db.string(), SQLite::OPEN_READWRITE);
    Progress p;
    p.chapter = d.execAndGet("SELECT chapter FROM user WHERE uid = 1").getInt();
    SQLite::Statement levels(d, "SELECT level, stars FROM userLevelData");
    while (levels.executeStep())
        p.stars[levels.getColumn(0).getInt()] = levels.getColumn(1).getInt();
    SQLite::Statement items(d, "SELECT id, itemLevel FROM userItem");
    while (items.executeStep())
        p.itemLevels[items.getColumn(0).getInt()] = items.getColumn(1).getInt();
    return p;
}

class KillDuringAutoplay : public GapshotTest {
  protected:
    // Starts the bot from the profile's furthest level and kills the binary after `delay`.
    // False when it ended by itself first.
    bool PlayAndKill(int fromLevel, std::chrono::milliseconds delay) {
        const std::string levels = std::to_string(fromLevel) + "-300";
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            setenv("GAPSHOT_ASSETS", (std::string(GAPSHOT_SOURCE_DIR) + "/assets").c_str(), 1);
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(5);
            execl(GAPSHOT_BINARY, GAPSHOT_BINARY, "--headless", "--autoplay", "--levels",
                  levels.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(6);
        }
        std::this_thread::sleep_for(delay);
        const bool killed = kill(pid, SIGKILL) == 0;
        int status = 0;
        waitpid(pid, &status, 0);
        return killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

TEST_F(KillDuringAutoplay, ProgressSurvivesEveryKillAndNeverGoesBackwards) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The sanitizer build plays several times slower: a kill window as short as the release
    // build's would end every run before its first level is won.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int slowdown = 4;
#else
    constexpr int slowdown = 1;
#endif
    std::uniform_int_distribution<int> delayMs(150 * slowdown, 2500 * slowdown);

    ASSERT_NO_FATAL_FAILURE(MakeProfile(""));
    Progress last = ReadProgress(data / "user.db");
    int kills = 0;
    // Fourteen kills at the least; on a busy machine fewer levels are won between kills, so more
    // rounds follow (bounded) until the kills have landed among real play.
    constexpr int kRounds = 14, kMostRounds = 40;
    for (int round = 0; round < kRounds || (last.chapter <= 3 && round < kMostRounds); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        if (PlayAndKill(std::max(1, last.chapter), std::chrono::milliseconds(delayMs(random))))
            ++kills;
        {
            SQLite::Database d((data / "user.db").string(), SQLite::OPEN_READWRITE);
            ASSERT_EQ(d.execAndGet("PRAGMA integrity_check").getString(), "ok");
        }
        ASSERT_FALSE(fs::exists(data / "user.db.unreadable"));
        const Progress now = ReadProgress(data / "user.db");
        EXPECT_GE(now.chapter, last.chapter);
        for (const auto& [level, stars] : last.stars) {
            ASSERT_TRUE(now.stars.count(level)) << "level " << level << " lost its record";
            EXPECT_GE(now.stars.at(level), stars) << "level " << level;
        }
        for (const auto& [id, itemLevel] : last.itemLevels)
            EXPECT_GE(now.itemLevels.at(id), itemLevel) << "item " << id;
        last = now;
    }
    EXPECT_GE(kills, 10) << "the binary ended by itself too often for the kills to mean much";
    // The kills landed among real play: levels were won between them.
    EXPECT_GT(last.chapter, 3);
    // The preferences were never found damaged either.
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
            << entry.path();
}

}  // namespace
}  // namespace hostile

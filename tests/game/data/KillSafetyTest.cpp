// A writer killed at random moments never leaves user.db damaged or half-changed.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Engine.h"
#include "game/data/DataManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using namespace Script::Data;

constexpr int kStartDiamonds = 10000;  // a development build's profile

// Runs in the child until it is killed: every frame raises all unlocked guns and the user's
// mirror of their level together, moves a diamond into the star total, now and then unlocks a
// gun and stores a level result.
[[noreturn]] void Writer(int readyFd) {
    engine::Application::setDebugBuild(true);
    DataManager& dm = DataManager::Instance();
    if (!dm.Start()) _exit(3);
    // The kill is timed from here, so the load's own length does not matter.
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    for (int frame = 1;; ++frame) {
        dm.updateItemLevel(1, 1);
        dm.User().cannonLevel += 1;
        if (frame % 7 == 0)
            for (int gun = 2; gun <= 6; ++gun)
                if (dm.GetIUserItem(gun)->itemLevel == 0) {
                    dm.updateItemLevel(gun, 1);
                    break;
                }
        if (dm.User().diamaond > 0) {
            dm.User().diamaond -= 1;
            dm.User().starsTotal += 1;
        }
        dm.UpdateUser();
        if (frame % 5 == 0) dm.UpdateUserLevelStar(frame % 40 + 1, frame, frame % 4);
        engine::Engine::Get().Tick(1.0f / 60.0f);
    }
}

struct Snapshot {
    bool hasUser = false;
    int cannonLevel = 0;
};

// Opens the file as the next start would (rolling back any transaction the kill cut short)
// and checks it whole.
Snapshot CheckDatabase(const std::string& path) {
    Snapshot snap;
    SQLite::Database db(path, SQLite::OPEN_READWRITE);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    if (!db.tableExists("user") || !db.tableExists("userItem")) return snap;
    SQLite::Statement user(db, "SELECT cannonLevel, diamaond, starsTotal FROM user WHERE uid = 1");
    const int items = db.execAndGet("SELECT count(*) FROM userItem").getInt();
    if (!user.executeStep()) {
        EXPECT_EQ(items, 0) << "items without their profile";
        return snap;
    }
    snap.hasUser = true;
    snap.cannonLevel = user.getColumn(0).getInt();
    EXPECT_EQ(items, 16) << "a profile without all its items";
    EXPECT_EQ(user.getColumn(1).getInt() + user.getColumn(2).getInt(), kStartDiamonds);
    SQLite::Statement guns(db, "SELECT id, itemLevel FROM userItem WHERE itemType = 1");
    while (guns.executeStep()) {
        const int level = guns.getColumn(1).getInt();
        if (level <= 0) continue;
        EXPECT_EQ(level, snap.cannonLevel)
            << "gun " << guns.getColumn(0).getInt() << " changed without the user row";
    }
    return snap;
}

class KillSafetyTest : public datatest::DataTest {};

TEST_F(KillSafetyTest, KillingTheWriterAtAnyMomentLeavesAConsistentProfile) {
    PackageRealConfig();
    const std::string path = (data / "user.db").string();
    std::mt19937 rng(20240611u);
    std::uniform_int_distribution<int> delayUs(500, 40000);
    int rounds = 0, lastLevel = 0;
    for (; rounds < 40; ++rounds) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) Writer(ready[1]);
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started) usleep(delayUs(rng));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started && WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        if (!std::filesystem::exists(path)) continue;
        const Snapshot s = CheckDatabase(path);
        if (HasFailure()) break;
        EXPECT_GE(s.cannonLevel, lastLevel) << "a committed change was lost";
        lastLevel = s.cannonLevel;
    }
    // The writer got far enough for the kills to have landed among real writes.
    EXPECT_GT(lastLevel, 20);
}

}  // namespace

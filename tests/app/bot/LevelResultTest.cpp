// The bot's result for a level: what a recorded battle gives it, and the one line every caller
// writes from it.
#include "app/bot/LevelResult.h"

#include <gtest/gtest.h>

#include "game/replay/ReplayFile.h"

namespace {

using gapshot::bot::LevelResult;

TEST(LevelResult, ARecordedBattleGivesItsLevelItsEndAndItsGun) {
    // Every number differs, so a field read from the wrong place shows.
    replay::Recording battle;
    battle.level = 17;
    battle.chapter = 40;
    battle.gun = {3, 9};
    battle.drone1 = {101, 4};
    battle.diamonds = 555;
    battle.outcome = {.won = true,
                      .frames = 2400,
                      .time = 38,
                      .towers = 3,
                      .cleared = 2,
                      .hitPoints = 61,
                      .revives = 1,
                      .wrecks = 2};
    const LevelResult r = gapshot::bot::ResultOf(battle);
    EXPECT_EQ(r.level, 17);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.towers, 3);
    EXPECT_EQ(r.time, 38);
    EXPECT_EQ(r.revives, 1);
    EXPECT_EQ(r.wrecks, 2);
    EXPECT_EQ(r.gunLevel, 9);
    // The player record's part comes from the profile, never from the recording.
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.diamonds, 0);
    EXPECT_EQ(r.taps, 0);

    battle.outcome.won = false;
    EXPECT_FALSE(gapshot::bot::ResultOf(battle).won);
}

TEST(LevelResult, TapsAreThePressesOfAHoldFreeBattleAfterTheStartingTap) {
    replay::Recording battle;
    battle.inputs = {{0, BattleCommand::Press, ""},    {0, BattleCommand::Release, ""},
                     {40, BattleCommand::Press, ""},   {41, BattleCommand::Release, ""},
                     {90, BattleCommand::Laser, ""},   {120, BattleCommand::Press, ""},
                     {121, BattleCommand::Release, ""}};
    EXPECT_EQ(gapshot::bot::ResultOf(battle).taps, 0);  // a held finger makes no taps
    battle.holdFree = true;
    EXPECT_EQ(gapshot::bot::ResultOf(battle).taps, 2);
}

TEST(LevelResult, TheLineIsCompactJsonWithEveryFieldInNameOrder) {
    LevelResult r;
    r.level = 12;
    r.won = true;
    r.towers = 2;
    r.time = 31;
    r.stars = 3;
    r.revives = 4;
    r.wrecks = 5;
    r.diamonds = 1234;
    r.gunLevel = 7;
    r.taps = 8;
    EXPECT_EQ(gapshot::bot::ResultLine(r),
              R"({"diamonds":1234,"gunLevel":7,"level":12,"revives":4,"stars":3,"taps":8,)"
              R"("time":31,"towers":2,"won":true,"wrecks":5})");
    EXPECT_EQ(gapshot::bot::ResultLine(LevelResult{}),
              R"({"diamonds":0,"gunLevel":0,"level":0,"revives":0,"stars":0,"taps":0,)"
              R"("time":0,"towers":0,"won":false,"wrecks":0})");
}

}  // namespace

// The bot on a fresh profile follows the tutorial through the same level loop as --autoplay:
// every guide starts on its level and is ended by what the bot does where the hand points, not
// by walking past it into the battle.
#include <algorithm>
#include <map>

#include "app/bot/AutoplayRun.h"
#include "game/battle/GuideManager.h"
#include "game/shop/ShopRules.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

struct GuideSeen {
    int level = 0;  // the level being played when it started
    int steps = 0;  // the furthest step shown
    bool ended = false;
    bool endedInBattle = false;
    bool ringsStood = false;  // the laser guide's rings came to a stop
};

TEST_F(GameRun, TheBotFollowsEveryGuideOfAFreshProfile) {
    EnterGame();
    std::map<int, GuideSeen> seen;
    int running = 0;
    const auto look = [&] {
        const GuideManager& guide = GuideManager::Instance();
        if (const int id = guide.getGuideId(); id > 0) {
            GuideSeen& s = seen[id];
            if (s.steps == 0) s.level = manager().GetNowGameLevel();
            s.steps = std::max(s.steps, guide.getGuideState());
            s.ringsStood = s.ringsStood || manager().StopRotateBlocks == 2;
        } else if (running > 0) {
            seen[running].ended = true;
            seen[running].endedInBattle = ui().fireStart;
        }
        running = guide.getGuideId();
    };
    look();  // the first guide is up with the home screen
    gapshot::bot::AutoplayLimits limits;
    limits.step = [&](float dt) {
        ads->MakeVideoReady();
        ServeAds();
        h.Step(1, dt);
        look();
    };
    int won = 0;
    std::string error;
    gapshot::bot::PlayLevels(
        {1, 4}, limits, [] { return std::optional<std::string>(); },
        [&](const gapshot::bot::LevelResult& r) { won += r.won; }, &error);
    EXPECT_EQ(won, 4) << error;

    ASSERT_EQ(seen.size(), 4u) << "guides 1-4 each started once";
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE("guide " + std::to_string(id));
        EXPECT_EQ(seen[id].level, id);
        EXPECT_TRUE(seen[id].ended);
    }
    EXPECT_TRUE(seen[1].endedInBattle) << "the tap that starts the battle ends the first guide";
    EXPECT_FALSE(seen[2].endedInBattle) << "the upgrade guide was walked past";
    EXPECT_FALSE(seen[3].endedInBattle) << "the shop guide was walked past";
    EXPECT_EQ(seen[3].steps, 2) << "the shop opened with a video ready shows the unlock step";
    EXPECT_TRUE(ShopRules::Owned(2, 1)) << "the gun the shop guide points at is the bot's";
    EXPECT_TRUE(seen[4].ringsStood);
    EXPECT_TRUE(seen[4].endedInBattle) << "the laser fired through the gap ends the last guide";
}

}  // namespace
}  // namespace scenario

// The battle manager running a level: the tower clock, revives, clearing towers, the rig's
// journey to the next tower, settling a won level and the sequences that end it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ads/ShowInterstitialManager2.h"
#include "game/framework/EventMgr.h"
#include "tests/game/battle/GameAllManagerFixture.h"

namespace managertest {
namespace {

using engine::Vec3;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

// Counts star refreshes from a plain function listener; each case sets it back to 0 before its
// win.
int g_starRefreshes = 0;
void OnRefreshStar() { ++g_starRefreshes; }

class RunTest : public ManagerTest {
  protected:
    // A level whose towers are enough for a journey, not a drone level, odd or a multiple of 5.
    static int TravelLevel(bool bossLevel, size_t towers = 2) {
        // Comparing the two booleans picks either group with one test: true takes multiples of 5,
        // so the search first tries 5, and false takes the rest, beginning with 3.
        return FindLevel(3, towers, [bossLevel](int l) { return (l % 5 == 0) == bossLevel; });
    }
    // Where the rig stops in front of tower `i`: 17 units before its place, facing it.
    Vec3 StopBefore(int i) const {
        // Place 1 at (8, 0, 40) turned by 30 degrees faces about (0.5, 0, 0.87), so the stop is
        // near (-0.5, 0, 25.3). For place 0 the rule gives (0, 0, 1), the home position. World
        // values are read live, so mirrored levels work too.
        const engine::Transform* place = posDefine->transform()->GetChild(i);
        return place->position() - 17.0f * place->forward();
    }
    engine::GameObject* ChildNamed(engine::Transform* parent, const std::string& name) const {
        // The first child whose name starts with `name`, or null. Objects already marked for
        // destruction are passed over, because they stay in the tree until the frame ends and
        // would look alive.
        for (engine::Transform* c : parent->children())
            if (c->gameObject()->name().starts_with(name) && !c->gameObject()->pendingDestroy())
                return c->gameObject();
        return nullptr;
    }
    // Ends the level's last tower with `used` seconds spent on it.
    static void WinLastTower(GameAllManager* m, float used) {
        // The time spent on a tower is towerMaxTime minus towerTime, so a bar of `used` with 0
        // left and no earlier levelTime makes the level last exactly `used` seconds. The false
        // passed to finishGame means a win; true means a loss.
        m->idx = static_cast<int>(m->towers.size()) - 1;
        m->levelTime = 0;
        m->towerMaxTime = used;
        m->towerTime = 0;
        m->finishGame(false);
    }
    engine::AudioSource* CannonSound() const { return cannon->GetComponent<engine::AudioSource>(); }
};

// ---------------------------------------------------------------- the clock

TEST_F(RunTest, ClockCountsDownWhileFightingAndLosesAtZero) {
    GameAllManager* m = StartManagerAt(3);
    const float full = m->towerMaxTime;
    // A full second of frames without startFire: the value must stay exactly equal, not just
    // close.
    h.StepSeconds(1);
    EXPECT_EQ(m->towerTime, full);  // home: the clock stands

    m->startFire();
    EXPECT_FALSE(m->ttpause);
    // Sixty frames make one second, and the tolerance of 0.02 is a little more than one frame.
    h.Step(60);
    EXPECT_NEAR(m->towerTime, full - 1.0f, 0.02f);

    // Three frames' worth of time, followed by five frames: the clock passes zero, and the exact 0
    // expected below shows that it is held there and does not turn negative.
    m->towerTime = 0.05f;
    h.Step(5);
    EXPECT_TRUE(m->ttpause);
    EXPECT_EQ(m->towerTime, 0);
    EXPECT_TRUE(SentEvent("Fail_num"));
    EXPECT_EQ(FirstIntArgs("logQuestFailed"), std::vector<int>{3});
    EXPECT_EQ(m->idx, 0);  // the loss leaves the tower where it was
    EXPECT_FALSE(m->isEnding);
    // A clock standing at zero could report the loss again in each frame, so the number of events
    // must not grow during the next second.
    const auto sent = EventNames().size();
    h.StepSeconds(1);
    EXPECT_EQ(EventNames().size(), sent);  // lost once
}

TEST_F(RunTest, ReviveAddsTenSecondsAndKeepsTheLongerBar) {
    const struct {
        // Ten seconds go on top of what is left, and the bar grows only when that exceeds it: 25 +
        // 10 = 35 lifts a bar of 30 to 35, while 20 + 10 = 30 just fills it.
        float left, max, time, newMax;
    } cases[] = {{0, 30, 10, 30}, {25, 30, 35, 35}, {20, 30, 30, 30}};
    GameAllManager* m = StartManagerAt(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The count of revives lasts for the whole run, so it goes back to 0 for each case to be
        // seen rising to 1.
        m->reliveTime = 0;
        m->towerTime = c.left;
        m->towerMaxTime = c.max;
        m->ReliveGame();
        EXPECT_EQ(m->reliveTime, 1);
        EXPECT_FALSE(m->ttpause);
        EXPECT_EQ(m->towerTime, c.time);
        EXPECT_EQ(m->towerMaxTime, c.newMax);
        // Paused again, so that in the next case the revive itself has to start the clock.
        m->pauseGame();
    }
    // Without a revive in the run, starting fire adds nothing.
    m->ResetGame();
    // Read after ResetGame, which clears the revive count along with the clock; otherwise
    // startFire might find a revive from the cases above.
    const float full = m->towerTime;
    m->startFire();
    EXPECT_EQ(m->towerTime, full);
}

// ---------------------------------------------------------------- clearing a tower

TEST_F(RunTest, ClearingATowerPaysAndIsCountedOnce) {
    // A tower on a level divisible by 5 pays twice as much as one on another level.
    const struct {
        bool boss;
        int diamonds;
    } cases[] = {{false, 5}, {true, 10}};
    for (const auto& c : cases) {
        const int level = TravelLevel(c.boss);
        SCOPED_TRACE(level);
        GameAllManager* m = StartManagerAt(level);
        m->startFire();
        // Twelve seconds spent: the clear adds towerMaxTime - towerTime to levelTime, which was 0.
        m->towerTime = m->towerMaxTime - 12;
        const int before = Player().diamaond;
        m->finishGame(false);
        EXPECT_EQ(Player().diamaond, before + c.diamonds);
        EXPECT_TRUE(m->isEnding);
        EXPECT_TRUE(m->ttpause);
        EXPECT_EQ(m->levelTime, 12);
        // The event counts towers from 1, so clearing the tower at index 0 ends in "_1".
        EXPECT_TRUE(SentEvent("level_" + std::to_string(level) + "_1"));
        EXPECT_TRUE(SentEvent("Diamond_num"));

        // The journey is still under way and isEnding is set, so this call must change neither the
        // diamonds nor the time.
        m->finishGame(false);  // a second clear of the same tower
        EXPECT_EQ(Player().diamaond, before + c.diamonds);
        EXPECT_EQ(m->levelTime, 12);
        h.StepSeconds(4);
        // One step forward in spite of two calls; a second journey would have moved the index
        // further.
        EXPECT_EQ(m->idx, 1);
        engine::Destroy(m->gameObject());
        h.Step(1);
        ASSERT_TRUE(Data().CheckAndLoadUser().ok());  // leaving closed the profile
    }
}

TEST_F(RunTest, JourneyCarriesTheRigToTheNextTowerThenFires) {
    // Even levels have the mirrored layout, so the two runs bend to opposite sides and check the
    // turn in both directions.
    const int odd = FindLevel(3, 2, [](int l) { return l % 5 != 0 && l % 2 == 1; });
    const int even = FindLevel(3, 2, [](int l) { return l % 5 != 0 && l % 2 == 0; });
    for (int level : {odd, even}) {
        SCOPED_TRACE(level);
        GameAllManager* m = StartManagerAt(level);
        // A copy of the list, kept for comparing the second tower's time after the journey.
        const auto towers = m->towers;
        m->startFire();
        m->finishGame(false);

        // The rig first drives to the cleared tower with the travel loop playing.
        ASSERT_NE(CannonSound()->clip, nullptr);
        EXPECT_EQ(CannonSound()->clip->name(), "sound1");
        EXPECT_TRUE(CannonSound()->loop);
        EXPECT_TRUE(CannonSound()->isPlaying());
        EXPECT_NE(ChildNamed(slots[0]->transform(), "effect10"), nullptr);
        // Just before the turn: the rig is within half a unit of the cleared place, and the index
        // has not moved, so the next tower is not built yet.
        h.StepSeconds(0.95f);
        const Vec3 cleared = posDefine->transform()->GetChild(0)->position();
        EXPECT_LT(glm::length(rig->transform()->position() - cleared), 0.5f);
        EXPECT_EQ(m->idx, 0);

        // Then it turns, the next tower is built and it drives up to it.
        h.StepSeconds(1.3f);
        EXPECT_EQ(m->idx, 1);
        EXPECT_EQ(ChildNamed(slots[0]->transform(), "effect10"), nullptr);
        ExpectNear(rig->transform()->position(), StopBefore(1));
        const Vec3 place = posDefine->transform()->GetChild(1)->position();
        // The stop lies 17 units straight in front of the place, so looking at the place and
        // facing along its own direction are the same.
        ExpectNear(rig->transform()->forward(),
                   glm::normalize(place - rig->transform()->position()));
        EXPECT_FALSE(CannonSound()->isPlaying());
        // On arrival the journey is over, but the clock is not running: the next tower has its
        // full time, and the player loses none of it before firing resumes.
        EXPECT_FALSE(m->isEnding);
        EXPECT_TRUE(m->ttpause);
        EXPECT_EQ(m->towerMaxTime, static_cast<float>(NeedTime(towers[1])));
        EXPECT_EQ(m->towerTime, m->towerMaxTime);

        // Firing resumes 1.1 s after arriving.
        h.StepSeconds(1.2f);
        EXPECT_FALSE(m->ttpause);

        engine::Destroy(m->gameObject());
        h.Step(1);
        ASSERT_TRUE(Data().CheckAndLoadUser().ok());
    }
}

TEST_F(RunTest, AfterAReviveEveryLaterTowerStartsTenSecondsLonger) {
    const int level = TravelLevel(false);
    GameAllManager* m = StartManagerAt(level);
    m->startFire();
    // A loss followed by a revive, so the run carries one revive when the first tower is then
    // cleared.
    m->finishGame(true);
    m->ReliveGame();
    m->finishGame(false);
    h.StepSeconds(4);
    ASSERT_EQ(m->idx, 1);
    const float need = static_cast<float>(NeedTime(m->towers[1]));
    EXPECT_FALSE(m->ttpause);
    // The wait of 4 s goes past the arrival and the restart of fire, so a little of the clock is
    // already spent and the tolerance covers it. The bar does not shrink, so it is compared
    // exactly.
    EXPECT_NEAR(m->towerTime, need + 10, 1.0f);
    EXPECT_EQ(m->towerMaxTime, need + 10);
}

TEST_F(RunTest, InterstitialBetweenTowersOnlyOnLongLevelsWhenSwitchedOn) {
    const int level = TravelLevel(false, 3);
    const struct { int midSwitch, shows; } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.midSwitch);
        Data().C_MidInterSwitch = c.midSwitch;
        // The manager of these ads is shared by the whole process, so the time of its last video
        // is cleared for both cases to start alike.
        Script::Utils::ShowInterstitialManager2::Instance().lastVideoTime = 0;
        ads->MakeInterstitialReady();
        // The provider's counter runs on from case to case, so the difference is what counts.
        const int before = ads->interstitialShows();
        GameAllManager* m = StartManagerAt(level);
        m->startFire();
        m->finishGame(false);
        h.Step(2);
        EXPECT_EQ(ads->interstitialShows() - before, c.shows);
        // An ad left open would still be showing when the second case begins.
        if (ads->interstitialShowing()) ads->CloseInterstitial();
        engine::Destroy(m->gameObject());
        h.Step(2);
        ASSERT_TRUE(Data().CheckAndLoadUser().ok());
    }
}

// ---------------------------------------------------------------- winning a level

TEST_F(RunTest, WinningSettlesStarsBestTimeAndTheNextLevel) {
    const int s3 = [] {
        int s = 0;
        const auto towers = Data().GetTowerChaper(3).value_or(std::vector<int>{});
        for (int id : towers)
            s += Data().GetTowerConfig(id)->star3Time();
        return s;
    }();
    // The winning rows spend 1 second, so they reach three stars only if the limit is at least 1.
    // It also stops the test when level 3 has no towers, as the sum is then 0.
    ASSERT_GE(s3, 1);
    struct Stored {
        bool exists;
        int minTime, stars;
    };
    // A stored time of 0 means no best time yet, so the first win replaces it with 1 although 1 is
    // larger. A slower win keeps 20 seconds and three stars; a better one gains just the
    // difference, 3 - 1 = 2. Without a record no stars or time are kept, and the win pays 20
    // diamonds.
    const struct {
        const char* what;
        int level, chapter;
        Stored stored;
        float used;
        int keptTime, stars, gained, diamonds;
    } cases[] = {
        {"first win", 3, 3, {true, 0, 0}, 1, 1, 3, 3, 10},
        {"slower than the best", 3, 3, {true, 20, 3}, 1000.5f, 20, 3, 0, 10},
        {"better than before", 3, 9, {true, 1000, 1}, 1, 1, 3, 2, 10},
        {"no record", 4, 4, {false, 0, 0}, 1, 0, 0, 0, 20},
    };
    EventMgr::AddListener(EventType::RefreshStar, EventMgr::Act<>(&OnRefreshStar));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameAllManager* m = StartManagerAt(c.level);
        // StartManagerAt has just set the chapter to the level played, so a replay has to be
        // arranged after it: with 9 stored, winning level 3 must leave 9 and not fall back to 4.
        Player().chapter = c.chapter;
        Data().userLevelDatas.erase(c.level);
        if (c.stored.exists) Data().UpdateUserLevelStar(c.level, c.stored.minTime, c.stored.stars);
        // The next level's record is removed, so the one found after the win must have been made
        // by it.
        Data().userLevelDatas.erase(c.level + 1);
        const int diamonds = Player().diamaond;
        const int starsNow = Player().starsNow;
        const int starsTotal = Player().starsTotal;
        g_starRefreshes = 0;

        WinLastTower(m, c.used);

        EXPECT_EQ(m->gameLevel, c.level + 1);
        EXPECT_EQ(Player().chapter, std::max(c.chapter, c.level + 1));
        EXPECT_EQ(Player().diamaond, diamonds + c.diamonds);
        EXPECT_EQ(Player().starsNow, starsNow + c.gained);
        EXPECT_EQ(Player().starsTotal, starsTotal + c.gained);
        // The refresh is sent once when stars were gained and not at all otherwise, so a slower
        // replay stays silent.
        EXPECT_EQ(g_starRefreshes, c.gained > 0 ? 1 : 0);
        const auto* record = Data().GetUserLevelData(c.level);
        if (c.stored.exists) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->minTime, c.keptTime);
            EXPECT_EQ(record->stars, c.stars);
            EXPECT_EQ(m->lateStar, c.stored.stars);
            // Part seconds count as whole ones: 1000.5 becomes 1001, even when the older best time
            // is the one kept.
            EXPECT_EQ(m->lateTime, static_cast<int>(std::ceil(c.used)));
            EXPECT_EQ(m->lastMinTime, c.stored.minTime);
        } else {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(m->lateTime, 0);
        }
        const auto* next = Data().GetUserLevelData(c.level + 1);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->minTime, 0);
        EXPECT_EQ(next->stars, 0);
        EXPECT_TRUE(SentEvent("level_" + std::to_string(c.level)));
        const auto wins = FirstIntArgs("logQuestCompleted");
        ASSERT_FALSE(wins.empty());
        // The report carries the player's chapter after the win, so the replay at chapter 9 sends
        // 9, not the level that was won.
        EXPECT_EQ(wins.back(), Player().chapter);

        h.StepSeconds(3);  // the victory sequence ends before the next case
        engine::Destroy(m->gameObject());
        h.Step(1);
        ASSERT_TRUE(Data().CheckAndLoadUser().ok());
    }
}

TEST_F(RunTest, VictorySequenceBuildsTheNextLevelBehindTheFinishPanel) {
    GameAllManager* m = StartManagerAt(3);
    // The won level needs a record here: without one lateTime stays 0, and the check of it below
    // would not hold.
    Data().UpdateUserLevelStar(3, 0, 0);
    WinLastTower(m, 5);
    // The slot is taken now, since building the next level sets idx back to 0 and the effects hang
    // on the last tower's slot.
    engine::Transform* slot = slots[m->idx]->transform();
    EXPECT_NE(ChildNamed(slot, "effect10"), nullptr);
    EXPECT_NE(ChildNamed(slot, "effect8"), nullptr);
    EXPECT_NE(ChildNamed(cannon->transform(), "effect8"), nullptr);
    ASSERT_NE(CannonSound()->clip, nullptr);
    EXPECT_EQ(CannonSound()->clip->name(), "sound3");
    EXPECT_TRUE(m->isEnding);
    EXPECT_NE(m->lateTime, 0);

    // The two waits bracket the change: at 2.4 s the old towers still stand, although gameLevel
    // has already moved on, and by 2.6 s the next level is built.
    h.StepSeconds(2.4f);
    EXPECT_EQ(m->towers, *Data().GetTowerChaper(3));  // still the won level
    h.StepSeconds(0.2f);
    EXPECT_EQ(m->towers, *Data().GetTowerChaper(4));
    EXPECT_FALSE(m->isEnding);
    EXPECT_EQ(m->lateStar, 0);
    EXPECT_EQ(m->lateTime, 0);
    EXPECT_EQ(m->lastMinTime, 0);
    EXPECT_EQ(m->idx, 0);
    // Destroyed effects and the old environment leave at the end of the frame, so the scene is
    // looked at one step later.
    h.Step(1);
    EXPECT_EQ(ChildNamed(slot, "effect10"), nullptr);
    EXPECT_EQ(ChildNamed(slot, "effect8"), nullptr);
    EXPECT_EQ(ChildNamed(cannon->transform(), "effect8"), nullptr);
    ASSERT_EQ(env->transform()->childCount(), 1);
    EXPECT_TRUE(env->transform()->GetChild(0)->name().starts_with("scene5"));
}

TEST_F(RunTest, SoundsOnlyWhileSoundIsOn) {
    Player().soundOn = 0;
    GameAllManager* m = StartManagerAt(3);
    WinLastTower(m, 5);
    // With sound off the clip is not even assigned, so the source is left untouched rather than
    // playing silently.
    EXPECT_EQ(CannonSound()->clip, nullptr);
    EXPECT_FALSE(CannonSound()->isPlaying());
}

TEST_F(RunTest, DroneComesOutOfAChestOnItsLevel) {
    // Level 1 gives drone 7 to a player with no drones, and it lands in the first slot. Level 5
    // gives drone 12 to one who already has 7 in the first slot, and it lands in the second.
    const struct {
        int level, item;
        bool armed;
    } cases[] = {{1, 7, true}, {5, 12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Player().pet1NowId = c.armed ? 0 : 7;
        Player().pet2NowId = 0;
        GameAllManager* m = StartManagerAt(c.level);
        WinLastTower(m, 5);

        engine::Transform* slot = slots[m->idx]->transform();
        engine::GameObject* chest = ChildNamed(slot, "chest");
        ASSERT_NE(chest, nullptr);
        // The template's glow is created inactive, so an active one shows that the unlock switched
        // it on.
        EXPECT_TRUE(chest->transform()->Find("effect_glow")->gameObject()->activeSelf());
        // The drone hangs on the innermost bone of the chest, so this path must match the model's
        // hierarchy, and exactly one copy may be there.
        engine::Transform* holder = chest->transform()->Find("box/Bone008/Dummy001");
        ASSERT_EQ(holder->childCount(), 1);
        EXPECT_TRUE(holder->GetChild(0)->name().starts_with("drone" + std::to_string(c.item)));
        EXPECT_EQ(c.armed ? Player().pet1NowId : Player().pet2NowId, c.item);
        ASSERT_NE(Data().GetIUserItem(c.item), nullptr);
        EXPECT_GE(Data().GetIUserItem(c.item)->itemLevel, 1);
        EXPECT_EQ(ChildNamed(slot, "effect10"), nullptr);  // the victory waits for the unlock

        // Two sequences run one after the other, chest and then victory, each over within 2.6 s.
        // The next level is built only after the second.
        h.StepSeconds(2.6f);
        EXPECT_EQ(ChildNamed(slot, "chest"), nullptr);
        EXPECT_NE(ChildNamed(slot, "effect10"), nullptr);  // then the victory plays
        h.StepSeconds(2.6f);
        EXPECT_EQ(m->towers, *Data().GetTowerChaper(c.level + 1));
        EXPECT_FALSE(m->isEnding);

        engine::Destroy(m->gameObject());
        h.Step(1);
        ASSERT_TRUE(Data().CheckAndLoadUser().ok());
    }
}

TEST_F(RunTest, NoChestWhenTheDroneIsOwned) {
    // The drone in the second slot is enough to count as owned. The victory effect then appears in
    // the same frame as the win, with no step between, because there is no unlock to wait for.
    Player().pet2NowId = 12;
    GameAllManager* m = StartManagerAt(5);
    WinLastTower(m, 5);
    engine::Transform* slot = slots[m->idx]->transform();
    EXPECT_EQ(ChildNamed(slot, "chest"), nullptr);
    EXPECT_NE(ChildNamed(slot, "effect10"), nullptr);
}

}  // namespace
}  // namespace managertest

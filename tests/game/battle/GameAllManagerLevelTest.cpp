// The battle manager building a level: the environment and layout, the first
// tower and the reset of the run, and its services (the instance, timers, the video poll).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/EventMgr.h"
#include "game/framework/FPSCounter.h"
#include "tests/game/battle/GameAllManagerFixture.h"

namespace managertest {
namespace {

using engine::Vec3;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

// ---------------------------------------------------------------- the environment

TEST_F(ManagerTest, EnvironmentAndLayoutFollowTheLevel) {
    // Each row differs from the one before in both scene and mirroring (7 plain, 6 mirrored, 5
    // plain, 10 mirrored and so on), so an environment or scale kept from the previous row shows
    // at once. In these rows the even levels are the mirrored ones.
    const struct {
        int level;
        const char* scene;
        bool mirrored;
    } cases[] = {{7, "scene1", false}, {6, "scene6", true},  {5, "scene7", false},
                 {10, "scene8", true}, {9, "scene3", false}, {4, "scene5", true}};
    GameAllManager* m = StartManagerAt(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Setting gameLevel by hand and calling ResetScene reaches the scene step directly,
        // without SetGameLevel, which would also load the tower list.
        m->gameLevel = c.level;
        m->ResetScene();
        h.Step(1);  // the old environment goes at the end of the frame
        ASSERT_EQ(env->transform()->childCount(), 1);
        engine::GameObject* built = env->transform()->GetChild(0)->gameObject();
        // The start of the name is enough, whatever a copy adds to its template's name; with
        // templates scene1 to scene8 no prefix fits two of them.
        EXPECT_TRUE(built->name().starts_with(c.scene)) << built->name();

        EXPECT_EQ(posDefine->transform()->localScale().x, c.mirrored ? -1.0f : 1.0f);
        for (int i = 0; i < 5; ++i) {
            // Mirroring is an x scale of -1 on "posDefine", so place 1 at (8, 0, 40) moves to (-8,
            // 0, 40) while y and z stay.
            const Vec3 expected{c.mirrored ? -kPlaces[i].x : kPlaces[i].x, kPlaces[i].y,
                                kPlaces[i].z};
            // The slot is checked against the live marker first and then against the plain
            // numbers, which also pins where the marker itself went.
            ExpectNear(slots[i]->transform()->position(),
                       posDefine->transform()->GetChild(i)->position());
            ExpectNear(slots[i]->transform()->position(), expected);
        }

        ASSERT_EQ(m->grounds.size(), 5u);
        // The order matters as well as the count: ground i belongs to tower i, and the manager
        // switches the two on and off together.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m->grounds[i].get(),
                      built->transform()->Find("road")->GetChild(i)->gameObject());
    }
}

// ---------------------------------------------------------------- the first tower

TEST_F(ManagerTest, FirstFrameBuildsThePlayersLevelOnTheHomeView) {
    const int level = FindLevel(3, 2, [](int l) { return l % 5 != 0; });
    // A buff left from an earlier run, put in before the start so that the empty list checked
    // below shows the start clearing it.
    Data().GameBuff.push_back(std::make_shared<BattleBuff>());
    GameAllManager* m = StartManagerAt(level);

    EXPECT_EQ(m->gameLevel, level);
    const auto towers = *Data().GetTowerChaper(level);
    EXPECT_EQ(m->towers, towers);
    EXPECT_EQ(m->idx, 0);
    EXPECT_TRUE(m->ttpause);
    EXPECT_EQ(m->towerMaxTime, static_cast<float>(NeedTime(towers[0])));
    EXPECT_EQ(m->towerTime, m->towerMaxTime);
    EXPECT_EQ(m->levelTime, 0);
    EXPECT_EQ(m->reliveTime, 0);
    EXPECT_EQ(m->floorHP, slots[0]->getCurrentFloorHp());
    EXPECT_TRUE(Data().GameBuff.empty());

    // Slots and road pieces beyond the tower count are switched off: with two towers, 0 and 1 stay
    // active and 2 to 4 do not.
    for (int i = 0; i < 5; ++i) {
        const bool used = i < static_cast<int>(towers.size());
        EXPECT_EQ(slots[i]->gameObject()->activeSelf(), used) << "slot " << i;
        EXPECT_EQ(m->grounds[i]->activeSelf(), used) << "road " << i;
    }

    ExpectNear(rig->transform()->localPosition(), {0, 0, 1});
    ExpectNear(rig->transform()->forward(), engine::kVecForward);
    // The fixture's camera starts at (0, 10.69, -7.85) tilted by 30 degrees, so this place and the
    // level view come from the manager's reset.
    ExpectNear(camera->transform()->localPosition(), {0, 3.17f, -7.23f});
    ExpectNear(camera->transform()->forward(), engine::kVecForward);
}

TEST_F(ManagerTest, LevelsPast300PlayTheirCycledChapterWithFixedAllowances) {
    // The rows past 300 fit the remainder by 250: 301 gives 51, 550 gives 50 and 551 gives 51
    // again, with the same 55 seconds as 301. Level 300 is the edge and still plays its own
    // chapter.
    const struct {
        int level, chapter;
        float allowance;
    } cases[] = {{301, 51, 55}, {550, 50, 45}, {551, 51, 55}, {300, 300, 45}};
    GameAllManager* m = StartManagerAt(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // No row repeats the level before it (1, 301, 550, 551, 300), which matters because
        // SetGameLevel does nothing for the current level.
        m->SetGameLevel(c.level);
        EXPECT_EQ(m->towers, *Data().GetTowerChaper(c.chapter));
        EXPECT_EQ(m->towerMaxTime, c.allowance);
        EXPECT_EQ(m->towerTime, c.allowance);
    }
}

TEST_F(ManagerTest, SetGameLevelRebuildsOnlyForAnotherLevel) {
    GameAllManager* m = StartManagerAt(3);
    // A marker value: a rebuild would overwrite it with the first tower's time, so finding 1 again
    // proves that nothing ran.
    m->towerTime = 1;
    m->SetGameLevel(3);
    EXPECT_EQ(m->towerTime, 1);  // the same level: nothing
    m->SetGameLevel(4);
    EXPECT_EQ(m->gameLevel, 4);
    EXPECT_EQ(m->towers, *Data().GetTowerChaper(4));
    EXPECT_EQ(m->towerTime, static_cast<float>(NeedTime(m->towers[0])));
    // The replaced environment stays among the children until the frame ends, so child 0 is the
    // new one only after this step.
    h.Step(1);
    EXPECT_TRUE(env->transform()->GetChild(0)->name().starts_with("scene5"));
}

TEST_F(ManagerTest, ChapterWithoutTowersIsReported) {
    GameAllManager* m = StartManagerAt(1);
    // The chapter goes after the start on level 1, so the switch to level 2 is what meets the gap.
    // The towers and slots of level 1 must not survive it.
    Data().chapterDict.erase(2);
    m->SetGameLevel(2);
    EXPECT_TRUE(m->towers.empty());
    EXPECT_TRUE(h.log().Contains("无法获取数据！！！"));
    for (TowerBuilder* s : slots)
        EXPECT_FALSE(s->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- services

TEST_F(ManagerTest, InstanceTakesTheSceneOneOrMakesOne) {
    // Current only looks while Instance creates, so this check has to come before the first call
    // of Instance.
    EXPECT_EQ(GameAllManager::Current(), nullptr);
    GameAllManager* made = GameAllManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "GameAllManager");
    EXPECT_EQ(GameAllManager::Instance(), made);
    EXPECT_EQ(GameAllManager::Current(), made);
}

TEST_F(ManagerTest, InstanceIsTheSceneManager) {
    // No frame has run yet: the component already counts as the instance before its Start, and no
    // second manager is made.
    GameAllManager* m = AddManager();
    EXPECT_EQ(GameAllManager::Instance(), m);
    engine::Destroy(m->gameObject());
    h.Step(1);
    EXPECT_EQ(GameAllManager::Current(), nullptr);
}

TEST_F(ManagerTest, WorksWithNoSceneParts) {
    Player().chapter = 3;
    auto* go = engine::GameObject::Create("bare");
    // The cannon, the builders and the resource list stay unset here, yet the towers still load,
    // since they come from the configuration.
    GameAllManager* m = go->AddComponent<GameAllManager>();
    h.Step(1);
    EXPECT_EQ(m->towers, *Data().GetTowerChaper(3));
    m->startFire();
    m->SetHpLable(3);
    m->ShakeTower();
    m->BuffHurt(5);
    m->startBulletTime();
    m->onFloorDown(nullptr);
    EXPECT_FALSE(m->GetTowerOK());
    EXPECT_EQ(m->getFinalCount(), 0);
    // Less than one frame of 1/60 s, so the clock started by startFire runs out in the next steps.
    m->towerTime = 0.01f;
    h.Step(2);
    EXPECT_TRUE(m->ttpause);  // lost on time
    m->ReliveGame();
    EXPECT_FALSE(m->ttpause);
    // Standing on the last tower makes finishGame win the level. gameLevel moves to 4 at once, but
    // the towers of level 4 arrive only after the victory sequence, hence the wait of 3 s.
    m->idx = static_cast<int>(m->towers.size()) - 1;
    m->finishGame(false);
    EXPECT_EQ(m->gameLevel, 4);
    h.StepSeconds(3);
    EXPECT_EQ(m->towers, *Data().GetTowerChaper(4));
    EXPECT_FALSE(m->isEnding);
}

TEST_F(ManagerTest, FloorBloodAddsTheThreeStartingWeaponsAtTheLevel) {
    GameAllManager* m = StartManagerAt(1);
    for (int level : {1, 10, 320}) {
        m->gameLevel = level;
        int expected = 0;
        for (int item : {1, 7, 12}) {
            const auto* c = Data().GetItemConfig(item);
            // Level 1 adds no growth, just the three base attacks. Level 320 counts with 319 steps
            // of growth, not with those of its cycled chapter.
            expected += c->baseAttack + c->coefficient * (level - 1);
        }
        EXPECT_EQ(m->GetFloorBlood(), expected) << level;
    }
}

TEST_F(ManagerTest, StarsAndBestTimeFollowTheLevelsTowers) {
    const int level = FindLevel(3, 2, [](int) { return true; });
    GameAllManager* m = StartManagerAt(level);
    int s3 = 0, s2 = 0;
    for (int id : m->towers) {
        s3 += Data().GetTowerConfig(id)->star3Time();
        s2 += Data().GetTowerConfig(id)->star2Time();
    }
    // The rows below need a gap between the two limits: if both sums were equal, s3 + 1 would have
    // to give two stars and one star at once.
    ASSERT_LT(s3, s2);
    const struct {
        int time, stars;
    } cases[] = {{0, 3}, {s3, 3}, {s3 + 1, 2}, {s2, 2}, {s2 + 1, 1}};
    // Both limits belong to the better rating: s3 seconds still earn three stars, one second more
    // earns two, and one second past s2 earns one.
    for (const auto& c : cases)
        EXPECT_EQ(m->getLevelStars(c.time), c.stars) << "time " << c.time;
    // The number passed in does not show in the result, which is the three-star sum of the current
    // towers.
    EXPECT_EQ(m->GetLevelBestTime(12345), s3);
}

TEST_F(ManagerTest, TimerCallsBackOnceAfterItsTimeAndCanBeStopped) {
    GameAllManager* m = StartManagerAt(1);
    int calls = 0;
    const auto handle = m->StartTimer(2.5f, [&] { ++calls; });
    EXPECT_TRUE(h.log().Contains("开始计时2.5"));
    h.StepSeconds(2.4f);
    EXPECT_EQ(calls, 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    // Longer than another full period of 2.5 s, so a timer that repeated would have called back
    // again.
    h.StepSeconds(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.isRunning());

    const auto stopped = m->StartTimer(60, [&] { ++calls; });
    EXPECT_TRUE(h.log().Contains("开始计时60"));
    m->StopTimer(stopped);
    m->StopTimer(engine::RoutineHandle{});  // an empty handle stops nothing
    // One second past the timer's 60, so a timer that was still running would have raised the
    // count to 2.
    h.StepSeconds(61);
    EXPECT_EQ(calls, 1);
}

// The listener is a plain function without captured state, so it counts in globals, and the test
// must reset them before it subscribes.
int g_videoStates = 0;
bool g_lastVideoState = false;
void OnVideoState(bool ready) {
    ++g_videoStates;
    g_lastVideoState = ready;
}

TEST_F(ManagerTest, VideoPollSendsOnlyChangesOnceASecond) {
    g_videoStates = 0;
    EventMgr::AddListener(EventType::RewardVideoState, EventMgr::Act<bool>(&OnVideoState));
    GameAllManager* m = StartManagerAt(1);
    ads->MakeVideoReady(true);
    h.StepSeconds(0.9f);
    EXPECT_EQ(g_videoStates, 0);  // the first look comes 1 s after the start
    h.StepSeconds(0.2f);
    EXPECT_EQ(g_videoStates, 1);
    EXPECT_TRUE(g_lastVideoState);
    EXPECT_TRUE(m->RewardVideoIsReady());
    // About three more polls see the same ready state, and none of them sends an event.
    h.StepSeconds(3);
    EXPECT_EQ(g_videoStates, 1);
    ads->MakeVideoReady(false);
    h.StepSeconds(1.1f);
    EXPECT_EQ(g_videoStates, 2);
    EXPECT_FALSE(g_lastVideoState);
    EXPECT_FALSE(m->RewardVideoIsReady());
}

TEST_F(ManagerTest, LeavingTheSceneClosesThePlayerData) {
    GameAllManager* m = StartManagerAt(1);
    ASSERT_NE(Data().userDbService, nullptr);
    Player().diamaond = 77;
    Data().UpdateUser();
    // Destroying the manager is what closes the data, and it takes effect in the step that
    // follows.
    engine::Destroy(m->gameObject());
    h.Step(1);
    EXPECT_EQ(Data().userDbService, nullptr);
    // What was due was written before closing.
    Data().user = {};
    // The user in memory was just emptied, so the 77 read back can only come from the stored
    // profile.
    ASSERT_TRUE(Data().CheckAndLoadUser().ok());
    EXPECT_EQ(Player().diamaond, 77);
}

TEST_F(ManagerTest, AdFreeAndPlatformCalls) {
    GameAllManager* m = StartManagerAt(1);
    // The text passed in is not a known product name, and the purchase is still recorded in
    // adsCost.
    m->adFree("anything");
    EXPECT_EQ(Player().adsCost, 1);
    m->StartIronSource();
    EXPECT_TRUE(h.log().Contains("validate ironsource before...."));
    EXPECT_TRUE(h.log().Contains("validate ironsource end...."));
}

TEST_F(ManagerTest, FrameRateCounterOnlyInADebugBuild) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // The flag must be set before the manager starts, because its first frame decides whether
        // the counter exists.
        engine::Application::setDebugBuild(debug);
        GameAllManager* m = StartManagerAt(1);
        EXPECT_EQ(engine::FindObjectOfType<FPSCounter>(true) != nullptr, debug);
        engine::Destroy(m->gameObject());
        h.Step(1);
        // Destroying the manager closed the profile, and the next pass writes the player's chapter
        // again.
        ASSERT_TRUE(Data().CheckAndLoadUser().ok());
    }
}

TEST_F(ManagerTest, ClockPauseOnlyDuringBattle) {
    GameAllManager* m = StartManagerAt(1);
    m->gameState = 1;
    // Passing false asks the clock to run. In state 1 the request is ignored and the pause from
    // the start stays; in state 2 the same call takes effect.
    m->changeTowerTimeState(false);
    EXPECT_TRUE(m->ttpause);
    m->gameState = 2;
    m->changeTowerTimeState(false);
    EXPECT_FALSE(m->ttpause);
    m->changeTowerTimeState(true);
    EXPECT_TRUE(m->ttpause);
}

}  // namespace
}  // namespace managertest

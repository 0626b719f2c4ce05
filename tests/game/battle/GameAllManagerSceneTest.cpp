// The battle manager in the shipped game scene: its first frame builds the player's level from
// the real templates, and a cleared tower carries the rig to the next one, which rises there.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/TowerBuilder.h"
#include "game/data/DataManager.h"
#include "game/setup/GameSetup.h"
#include "tests/game/battle/GameAllManagerFixture.h"
#include "tests/game/battle/StartSceneFixture.h"
#include "tests/game/data/DataTestSupport.h"

namespace managertest {
namespace {

class ManagerSceneTest : public starttest::StartSceneTest {
  protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        ASSERT_TRUE(Data().Start()) << Data().ConfigFault();
    }
    static DataManager& Data() { return DataManager::Instance(); }

    // The game scene with its first frame run, on `level` as the player's current one.
    GameAllManager* Enter(int level) {
        Data().User().chapter = level;
        h.LoadScene(1);
        h.Step(2);
        return GameAllManager::Current();
    }
};

TEST_F(ManagerSceneTest, FirstFrameBuildsThePlayersLevel) {
    const int level = 6;  // mirrored, two or more towers
    GameAllManager* m = Enter(level);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "GameAllManager");
    EXPECT_EQ(m->gameLevel, level);
    ASSERT_EQ(m->towers, *Data().GetTowerChaper(level));
    ASSERT_EQ(m->builders.size(), 5u);

    engine::GameObject* env = h.Object("env");
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(env->transform()->childCount(), 1);
    ASSERT_EQ(m->grounds.size(), 5u);
    EXPECT_EQ(h.Object("world/posDefine")->transform()->localScale().x, -1.0f);

    const int count = static_cast<int>(m->towers.size());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m->builders[i]->gameObject()->activeSelf(), i < count) << i;
        EXPECT_EQ(m->grounds[i]->activeSelf(), i < count) << i;
    }
    TowerBuilder* first = m->CurrentTower();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->towerFloors.empty());
    EXPECT_GT(m->floorHP, 0);
    EXPECT_EQ(m->floorHP, first->getCurrentFloorHp());
    EXPECT_EQ(m->towerMaxTime, static_cast<float>(Data().GetTowerConfig(m->towers[0])->needTime()));

    ExpectNear(h.Object("world/rig")->transform()->localPosition(), {0, 0, 1});
    ExpectNear(h.Object("world/rig/Main Camera")->transform()->localPosition(), {0, 3.17f, -7.23f});
    EXPECT_TRUE(m->ttpause);
}

TEST_F(ManagerSceneTest, ClearedTowerSendsTheRigToTheNextTowerWhichRises) {
    GameAllManager* m = Enter(6);
    ASSERT_NE(m, nullptr);
    ASSERT_GE(m->towers.size(), 2u);
    h.StepSeconds(1.5f);  // the first tower has risen
    ASSERT_TRUE(m->GetTowerOK());
    m->gameState = 2;
    m->startFire();
    EXPECT_TRUE(m->bullet->GetGameState());
    m->finishGame(false);
    EXPECT_TRUE(m->CurrentTower()->towerFloors.empty());  // the won tower is cleared
    EXPECT_FALSE(m->bullet->GetGameState());

    h.StepSeconds(2.3f);
    ASSERT_EQ(m->idx, 1);
    TowerBuilder* next = m->CurrentTower();
    EXPECT_FALSE(next->towerFloors.empty());
    const engine::Transform* place = h.Object("world/posDefine/pos1")->transform();
    const engine::Vec3 stop = place->position() - 17.0f * place->forward();
    ExpectNear(h.Object("world/rig")->transform()->position(), stop);

    h.StepSeconds(1.3f);
    EXPECT_FALSE(m->ttpause);
    EXPECT_TRUE(m->GetTowerOK());
    EXPECT_TRUE(m->bullet->GetGameState());
    EXPECT_EQ(m->floorHP, next->getCurrentFloorHp());
}

}  // namespace
}  // namespace managertest

// Towers built from the shipped configuration and the game's own templates: every collider a
// bullet can meet reads the kind the battle expects, and damage swaps in the shipped meshes.
#include <memory>

#include "engine/assets/PrefabLibrary.h"
#include "engine/physics/Collider.h"
#include "game/battle/BlockObject.h"
#include "game/battle/GameResConfig.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/setup/GameSetup.h"
#include "tests/game/battle/TowerFixture.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using Script::Data::DataManager;

// Builds its own slot instead of using TowerTest, because the configuration must come from a real
// load. The recording links are shared with that fixture, but this slot has no hit-point label.
class TowerRealAssetsTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        // The order is needed: the configuration must be packaged before Start reads it, and the
        // resources must be loaded before the links can hand them to the tower. A failed assertion
        // in SetUp keeps the test body from running.
        DataTest::SetUp();
        SetupGame();
        PackageRealConfig();
        ASSERT_TRUE(DataManager::Instance().Start()) << DataManager::Instance().ConfigFault();
        auto loaded = GameResConfig::Load(GameResConfig::kDefaultPath);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        auto owned = std::make_unique<towertest::RecordingLinks>();
        links = owned.get();
        links->res = loaded.value();
        TowerLinks::Use(std::move(owned));
        auto holder = engine::PrefabLibrary::Load("prefabs/battle/stageModel1");
        ASSERT_TRUE(holder.ok()) << holder.error();
        // The tower receives a bare pointer, so this member keeps the template alive for as long
        // as the test runs.
        stageModel = holder.value();

        engine::ActivationBatch batch;
        engine::GameObject* slot = engine::GameObject::Create("slot0");
        slot->AddComponent<engine::AudioSource>()->playOnAwake = false;
        tower = slot->AddComponent<TowerBuilder>();
        tower->stageModel1 = stageModel.get();
        engine::Ref<BlockObject>* rings[] = {&tower->outBlock, &tower->midBlock,
                                             &tower->innerBlock};
        const float radii[] = {3.2f, 2.6f, 2.0f};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* ring = engine::GameObject::Create("ring", slot->transform());
            *rings[i] = ring->AddComponent<BlockObject>();
            (*rings[i])->radius = radii[i];
        }
        // Set while the activation batch is still open, so the links can already reach the tower
        // when it closes.
        links->tower = tower;
    }

    // Builds the first tower of `chapter` and lets it rise.
    void BuildFirstOf(int chapter, bool isLast) {
        // The ids are in ascending order, so the front one is the chapter's first tower. An
        // unknown chapter gives an empty optional, which the next check catches.
        const auto ids = DataManager::Instance().GetTowerChaper(chapter);
        ASSERT_TRUE(ids && !ids->empty());
        links->level = chapter;
        ASSERT_TRUE(tower->CreateTower(ids->front(), isLast));
        h.StepSeconds(1.4f);
        ASSERT_TRUE(tower->getTowerOK());
    }

    // The kind a bullet reads on meeting `collider`.
    static OBTYPE KindAt(const engine::Collider* collider) {
        // Searches upwards from the collider, so the nearest data component decides. With none on
        // the way up, the bullet has met the ground.
        const auto* hit = collider->gameObject()->GetComponentInParent<ObjectDataBase>();
        return hit ? hit->objectMode : OBTYPE::GROUND;
    }

    towertest::RecordingLinks* links = nullptr;
    std::shared_ptr<engine::GameObject> stageModel;
    engine::Ref<TowerBuilder> tower;
};

TEST_F(TowerRealAssetsTest, EveryColliderOfTheStackAndTheRingsReadsItsKind) {
    BuildFirstOf(3, false);
    const int pieces = tower->PieceCount();
    // The row counts floors alone; the top comes on their number, which makes index pieces - 1 the
    // TOWERFINAL.
    ASSERT_EQ(pieces, tower->data->floorCounts() + 1);
    for (int i = 0; i < pieces; ++i) {
        const TowerFloorData* piece = tower->towerFloors[i].get();
        const auto colliders = piece->gameObject()->GetComponentsInChildren<engine::Collider>();
        ASSERT_FALSE(colliders.empty()) << "piece " << i;
        for (const engine::Collider* c : colliders) {
            // A floor model may bring a TowerFloorData of its own. If that one were found first,
            // the hit would go to a piece that is not in the stack, so the kind alone is not
            // enough to check.
            EXPECT_EQ(c->gameObject()->GetComponentInParent<TowerFloorData>(), piece)
                << "piece " << i << " collider on " << c->gameObject()->name();
            EXPECT_EQ(KindAt(c), i + 1 < pieces ? OBTYPE::TOWERFLOOR : OBTYPE::TOWERFINAL);
        }
    }
    int blocks = 0;
    for (BlockObject* ring :
         {tower->outBlock.get(), tower->midBlock.get(), tower->innerBlock.get()})
        for (const engine::Collider* c :
             ring->gameObject()->GetComponentsInChildren<engine::Collider>()) {
            EXPECT_EQ(KindAt(c), OBTYPE::GUARD) << c->gameObject()->name();
            ++blocks;
        }
    // Without this the loop above would pass on empty rings.
    EXPECT_GT(blocks, 0) << "level 3 has guards";
}

TEST_F(TowerRealAssetsTest, DamageSwapsInTheShippedBrokenMeshes) {
    BuildFirstOf(3, false);
    TowerFloorData* bottom = tower->BottomPiece();
    const auto* broken = DataManager::Instance().GetModelBroken(bottom->viewId);
    ASSERT_NE(broken, nullptr) << "model " << bottom->viewId;
    const auto& meshes = links->res->towerStateMesh;
    const auto original = bottom->towerMesh->sharedMesh;

    // Half of the base points remain, between one third and two thirds, so the first broken mesh
    // is due. The next hit leaves a quarter, below a third, and brings the second: of 40 points,
    // 20 and then 10.
    bottom->onHitOn(static_cast<float>(bottom->countBase) * 0.5f, false);
    // Stops the test before a configured index past the end of the mesh list is used.
    ASSERT_LT(broken->ModelBroken1, static_cast<int>(meshes.size()));
    EXPECT_EQ(bottom->towerMesh->sharedMesh, meshes[broken->ModelBroken1]);
    EXPECT_NE(bottom->towerMesh->sharedMesh, original);
    bottom->onHitOn(static_cast<float>(bottom->countBase) * 0.25f, false);
    ASSERT_LT(broken->ModelBroken2, static_cast<int>(meshes.size()));
    EXPECT_EQ(bottom->towerMesh->sharedMesh, meshes[broken->ModelBroken2]);
}

// The last tower is the one with the highest id. The links keep their starting level of 1, which
// fits the chapter, and no time is stepped because the chest is in place as soon as CreateTower
// returns.
TEST_F(TowerRealAssetsTest, FirstLevelsLastTowerCarriesTheChest) {
    DataManager::Instance().User().pet1NowId = 0;
    const auto ids = DataManager::Instance().GetTowerChaper(1);
    ASSERT_TRUE(ids && !ids->empty());
    ASSERT_TRUE(tower->CreateTower(ids->back(), true));
    const TowerFloorData* top = tower->towerFloors.back().get();
    EXPECT_EQ(top->viewId, TowerFloorData::kChestViewId);
    EXPECT_NE(top->transform()->Find("box"), nullptr);
    EXPECT_EQ(top->objectMode, OBTYPE::TOWERFINAL);
}

}  // namespace

// The game scene's world as data: the paths the battle finds in it, the templates its resource
// lists hold, the layout of the tower places and roads, and the line of fire from the cannon to
// the first tower, flown through the engine's physics with the real prefabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectPaths.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneContract.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TreeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextMesh.h"
#include "game/battle/BlockObject.h"
#include "game/battle/Bullets.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GameResConfig.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/setup/GameSetup.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kScene = "scenes/1.json";
constexpr float kFloorHeight = 1.88f;
// The ring places blocks this high and scales them with its size (normal levels).
constexpr float kBlockHeight = 0.25f;
constexpr float kBlockScalePerDiameter = 0.15838444f;
constexpr float kDegreesPerPosition = 18.0f;
const char* const kRings[] = {"outBlock", "midBlock", "innerBlock"};

// The scene file built as assets: nothing is woken, so the layout can be read as data.
class SceneAssets {
  public:
    SceneAssets() : builder_(engine::DisplayAssetPath(kScene)) {
        auto located = engine::LocateJsonAsset(kScene);
        if (!located) throw std::runtime_error("no scene file");
        auto file = engine::ReadJsonAsset(*located);
        if (!file) throw std::runtime_error(file.error());
        engine::AssetScope scope;
        engine::ReadSceneDocument(file.value(), builder_, nullptr);
        prefabs_.Commit();
    }
    ~SceneAssets() { builder_.DestroyAll(); }
    SceneAssets(const SceneAssets&) = delete;
    SceneAssets& operator=(const SceneAssets&) = delete;

    GameObject* Object(const std::string& path) const {
        return engine::FindByPath(builder_.tops(), path);
    }
    engine::Transform* At(const std::string& path) const {
        GameObject* go = Object(path);
        if (!go) throw std::runtime_error("no object " + path);
        return go->transform();
    }
    std::vector<std::string> TopNames() const {
        std::vector<std::string> names;
        for (GameObject* top : builder_.tops())
            names.push_back(top->name());
        return names;
    }

  private:
    engine::PrefabLibrary::Transaction prefabs_;
    engine::TreeBuilder builder_;
};

class GameSceneWorldTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        SetupGame();
        // The asset the scene's battle manager takes, cached like any asset.
        res = engine::Resources::Load<GameResConfig>(GameResConfig::kDefaultPath);
        ASSERT_TRUE(res);
    }

    std::shared_ptr<GameResConfig> res;
};

// Where a point of the xz plane lies from a ring's centre: the largest distance of a box's
// corners and the smallest of its faces, for a box standing at `centre` turned about y.
struct RadialSpan {
    float inner;
    float outer;
};

RadialSpan BlockSpan(float radius, float halfWidth, float halfDepth) {
    return {radius - halfDepth, std::hypot(radius + halfDepth, halfWidth)};
}

float HorizontalReach(const engine::BoxCollider& box) {
    return std::hypot(std::abs(box.center.x) + box.size.x / 2,
                      std::abs(box.center.z) + box.size.z / 2);
}

TEST_F(GameSceneWorldTest, SceneHasEveryWorldPathInOrder) {
    std::vector<std::string> paths = {"GameAllManager",
                                      "GameAllManager/canoonCtrl",
                                      "GameAllManager/canoonCtrl/level_up",
                                      "env",
                                      "world/posDefine",
                                      "world/slots",
                                      "world/rig",
                                      "world/rig/cannon",
                                      "world/rig/lujing1/Line001",
                                      "world/rig/lujing2/Line001",
                                      "world/rig/Main Camera",
                                      "Directional Light",
                                      "UnlockRender/camera",
                                      "UnlockRender/model"};
    for (int i = 0; i < 5; ++i) {
        const std::string slot = "world/slots/slot" + std::to_string(i);
        paths.push_back("world/posDefine/pos" + std::to_string(i));
        for (const char* part : {"", "/outBlock", "/midBlock", "/innerBlock", "/hpLable"})
            paths.push_back(slot + part);
    }
    auto missing = engine::FindMissingPaths(kScene, paths);
    ASSERT_TRUE(missing.ok()) << missing.error();
    EXPECT_EQ(missing.value(), std::vector<std::string>{});

    SceneAssets scene;
    std::vector<std::string> tops = scene.TopNames();
    const std::vector<std::string> world = {"GameAllManager", "env", "world", "Directional Light",
                                            "UnlockRender"};
    ASSERT_GE(tops.size(), world.size());
    EXPECT_EQ(std::vector<std::string>(tops.begin(), tops.begin() + 5), world);
    EXPECT_EQ(scene.Object("env")->transform()->childCount(), 0);
}

TEST_F(GameSceneWorldTest, SceneSettingsWireTheBattle) {
    SceneAssets scene;
    auto* manager = scene.Object("GameAllManager")->GetComponent<GameAllManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->bullet.get(), scene.Object("world/rig/cannon")->GetComponent<BulletsGun>());
    ASSERT_EQ(manager->builders.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const std::string path = "world/slots/slot" + std::to_string(i);
        TowerBuilder* slot = scene.Object(path)->GetComponent<TowerBuilder>();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(manager->builders[i].get(), slot);
        EXPECT_EQ(slot->objectMode, OBTYPE::FLOOR);
        ASSERT_TRUE(slot->stageModel1);
        auto* holder = slot->stageModel1->GetComponent<TowerFloorData>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(slot->outBlock.get(),
                  scene.Object(path + "/outBlock")->GetComponent<BlockObject>());
        EXPECT_EQ(slot->midBlock.get(),
                  scene.Object(path + "/midBlock")->GetComponent<BlockObject>());
        EXPECT_EQ(slot->innerBlock.get(),
                  scene.Object(path + "/innerBlock")->GetComponent<BlockObject>());
        EXPECT_EQ(slot->hpLable.get(),
                  scene.Object(path + "/hpLable")->GetComponent<engine::TextMesh>());
        EXPECT_NE(scene.Object(path)->GetComponent<engine::AudioSource>(), nullptr);
        auto* base = scene.Object(path)->GetComponent<engine::BoxCollider>();
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->isTrigger);
    }
    // The manager and the cannon point at the real templates.
    EXPECT_EQ(manager->res, res);
    auto* gun = manager->bullet.get();
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->bulletSample);
    ASSERT_TRUE(gun->EnegyBall);
    for (GameObject* body : {gun->bulletSample.get(), gun->EnegyBall.get()}) {
        SCOPED_TRACE(body->name());
        auto* bullet = body->GetComponent<Bullets>();
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->objectMode, OBTYPE::BULLET);
        auto* rb = body->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->useGravity);
        auto* sphere = body->GetComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger);
    }
    EXPECT_GT(gun->bulletSpeed, 5.0f);
    EXPECT_NE(scene.Object("world/rig/cannon")->GetComponent<engine::AudioSource>(), nullptr);

    // The rig, its camera and the drone paths.
    EXPECT_EQ(scene.At("world/rig")->localPosition(), Vec3(0, 0, 1));
    GameObject* camera = scene.Object("world/rig/Main Camera");
    EXPECT_EQ(camera->tag(), "MainCamera");
    EXPECT_NE(camera->GetComponent<engine::Camera>(), nullptr);
    for (const char* path : {"world/rig/lujing1", "world/rig/lujing2"}) {
        SCOPED_TRACE(path);
        GameObject* line = scene.Object(path);
        EXPECT_FALSE(line->activeSelf());
        auto* sound = line->GetComponent<engine::AudioSource>();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->clip);
    }
    EXPECT_FALSE(scene.Object("GameAllManager/canoonCtrl/level_up")->activeSelf());

    // The unlock preview renders off to the side of the world, into its texture.
    GameObject* preview = scene.Object("UnlockRender/camera");
    EXPECT_FALSE(preview->activeSelf());
    auto* previewCamera = preview->GetComponent<engine::Camera>();
    ASSERT_NE(previewCamera, nullptr);
    ASSERT_TRUE(previewCamera->targetTexture);
    EXPECT_GT(previewCamera->targetTexture->width, 0);
    EXPECT_LT(scene.At("UnlockRender")->position().y, -100.0f);
}

// The places face away from the one before, on odd levels and mirrored on even ones (only
// positions mirror), and the rig's stop in front of each is on the road of its environment.
TEST_F(GameSceneWorldTest, TowerPlacesWindAndEveryEnvironmentHasTheirRoad) {
    SceneAssets scene;
    engine::Transform* places = scene.At("world/posDefine");
    ASSERT_EQ(places->childCount(), 5);
    EXPECT_EQ(places->GetChild(0)->position(), Vec3(0, 0, 18));
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE("place " + std::to_string(i));
        const Vec3 step = places->GetChild(i)->position() - places->GetChild(i - 1)->position();
        const Vec3 facing = places->GetChild(i)->forward();
        const Vec3 mirroredStep{-step.x, step.y, step.z};
        EXPECT_GT(glm::dot(glm::normalize(step), facing), 0.999f);
        EXPECT_GT(glm::dot(glm::normalize(mirroredStep), facing), 0.8f);
        EXPECT_GT(glm::length(step), 17.0f + 2.0f);
        // Winding: the road turns at every place.
        EXPECT_LT(glm::dot(places->GetChild(i)->forward(), places->GetChild(i - 1)->forward()),
                  0.999f);
    }

    ASSERT_EQ(res->scences.size(), 8u);
    // Environment n serves these levels: 1, 3, 7 odd ones, 5, 6, 8 even (mirrored) ones.
    auto environmentOf = [](int level) {
        if (level % 5 == 0) return level % 2 == 1 ? 7 : 8;
        int n = level % 3 == 0 ? 3 : (level % 2 == 1 ? 1 : 2);
        return level % 2 == 0 ? n + 3 : n;
    };
    for (int level = 1; level <= 30; ++level) {
        const int n = environmentOf(level);
        SCOPED_TRACE("level " + std::to_string(level) + ", environment " + std::to_string(n));
        GameObject* env = res->scences[n - 1].get();
        ASSERT_NE(env, nullptr);
        engine::Transform* road = env->transform()->Find("road");
        ASSERT_NE(road, nullptr);
        ASSERT_EQ(road->childCount(), 5);
        const bool mirror = level % 2 == 0;
        for (int i = 0; i < 5; ++i) {
            Vec3 place = places->GetChild(i)->position();
            if (mirror) place.x = -place.x;
            const Vec3 stop = place - 17.0f * places->GetChild(i)->forward();
            engine::Transform* pad = road->GetChild(i)->Find("pad");
            ASSERT_NE(pad, nullptr);
            EXPECT_NEAR(pad->position().x, place.x, 0.01f) << "piece " << i;
            EXPECT_NEAR(pad->position().z, place.z, 0.01f) << "piece " << i;
            // The lane runs along the rig's view from its stop to the tower.
            engine::Transform* lane = road->GetChild(i)->Find("lane");
            ASSERT_NE(lane, nullptr);
            const Vec3 mid = 0.5f * (stop + place);
            const Vec3 toMid = mid - lane->position();
            EXPECT_LT(std::abs(glm::dot(toMid, lane->right())), 0.01f) << "piece " << i;
        }
    }
    // Each environment has its own ground and sky.
    std::vector<const engine::Material*> grounds, skies;
    for (const auto& env : res->scences) {
        auto* ground = env->transform()->Find("ground");
        auto* sky = env->transform()->Find("sky");
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(sky, nullptr);
        ASSERT_GT(sky->childCount(), 0);
        grounds.push_back(
            ground->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial().get());
        skies.push_back(sky->GetChild(0)
                            ->gameObject()
                            ->GetComponent<engine::MeshRenderer>()
                            ->sharedMaterial()
                            .get());
        EXPECT_GT(env->transform()->Find("props")->childCount(), 5);
    }
    for (auto* list : {&grounds, &skies}) {
        std::sort(list->begin(), list->end());
        EXPECT_EQ(std::unique(list->begin(), list->end()), list->end());
    }
}

// A piece's collider stands on its local origin, 1.88 high for floors, and covers its mesh.
void ExpectColliderCoversMesh(const GameObject& piece, const engine::MeshFilter& model,
                              float height) {
    auto* box = piece.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_NEAR(box->center.y - box->size.y / 2, 0.0f, 1e-4f);
    EXPECT_NEAR(box->size.y, height, 0.02f);
    ASSERT_TRUE(model.sharedMesh);
    const engine::Bounds b = model.sharedMesh->bounds;
    const Vec3 offset = model.transform()->localPosition();
    EXPECT_GE(box->size.x / 2 + 0.02f,
              std::max(std::abs(b.min().x), b.max().x) + std::abs(offset.x));
    EXPECT_GE(box->size.z / 2 + 0.02f,
              std::max(std::abs(b.min().z), b.max().z) + std::abs(offset.z));
    EXPECT_LE(box->size.x / 2, std::max(std::abs(b.min().x), b.max().x) + 0.05f);
}

TEST_F(GameSceneWorldTest, FloorAndTopTemplatesCarryTheirKindMeshAndCollider) {
    ASSERT_EQ(res->towerSamples.size(), 44u);
    for (int i = 0; i < 44; ++i) {
        SCOPED_TRACE("towerSamples " + std::to_string(i));
        GameObject* floor = res->towerSamples[i].get();
        ASSERT_NE(floor, nullptr);
        auto* data = floor->GetComponent<TowerFloorData>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->objectMode, OBTYPE::TOWERFLOOR);
        EXPECT_EQ(data->viewId, i);
        auto* model = floor->GetComponentInChildren<engine::MeshFilter>(true);
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
        ExpectColliderCoversMesh(*floor, *model, kFloorHeight);
    }
    // Even floors share the footprint of the odd floor they stack on.
    for (int r = 0; r < 20; ++r) {
        auto* odd = res->towerSamples[r]->GetComponent<engine::BoxCollider>();
        auto* even = res->towerSamples[r + 20]->GetComponent<engine::BoxCollider>();
        EXPECT_NEAR(odd->size.x, even->size.x, 0.2f) << r;
    }
    ASSERT_EQ(res->towerTops.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("towerTops " + std::to_string(i));
        GameObject* top = res->towerTops[i].get();
        auto* data = top->GetComponent<TowerFloorData>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->objectMode, OBTYPE::TOWERFINAL);
        EXPECT_EQ(data->viewId, 44 + i);
        engine::Transform* mesh = top->transform()->Find("top");
        ASSERT_NE(mesh, nullptr);
        auto* model = mesh->gameObject()->GetComponent<engine::MeshFilter>();
        ASSERT_NE(model, nullptr);
        ExpectColliderCoversMesh(*top, *model, model->sharedMesh->bounds.max().y);
        engine::Transform* diamond = top->transform()->Find("zuanshi");
        ASSERT_NE(diamond, nullptr);
        EXPECT_EQ(diamond->localScale(), Vec3(1));
        EXPECT_NEAR(diamond->localPosition().y, model->sharedMesh->bounds.max().y, 0.02f);
    }
    // The chest: its box opens, the drone comes out at the dummy, the glow waits switched off.
    GameObject* chest = res->towerTops[8].get();
    auto* chestData = chest->GetComponent<TowerFloorData>();
    ASSERT_NE(chestData, nullptr);
    EXPECT_EQ(chestData->objectMode, OBTYPE::TOWERFINAL);
    EXPECT_EQ(chestData->viewId, 44 + 8);
    EXPECT_EQ(chest->transform()->Find("top"), nullptr);
    auto* box = chest->transform()->Find("box");
    ASSERT_NE(box, nullptr);
    auto* animator = box->gameObject()->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState(0, "open"));
    EXPECT_NE(chest->transform()->Find("box/Bone008/Dummy001"), nullptr);
    auto* glow = chest->transform()->Find("effect_glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->gameObject()->activeSelf());

    auto holder = engine::Resources::Load<GameObject>("prefabs/battle/stageModel1");
    ASSERT_TRUE(holder);
    EXPECT_NE(holder->GetComponent<TowerFloorData>(), nullptr);
    EXPECT_EQ(holder->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(GameSceneWorldTest, EffectGunAndBulletTemplates) {
    ASSERT_GE(res->HitEffect.size(), 17u);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16}) {
        SCOPED_TRACE("HitEffect " + std::to_string(i));
        EXPECT_NE(res->HitEffect[i]->GetComponentInChildren<engine::ParticleSystem>(true), nullptr);
        EXPECT_EQ(res->HitEffect[i]->GetComponentInChildren<engine::Collider>(true), nullptr);
    }
    for (int i : {14, 15}) {
        SCOPED_TRACE("HitEffect " + std::to_string(i));
        auto* kind = res->HitEffect[i]->GetComponent<ObjectDataBase>();
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->objectMode, OBTYPE::GUARD);
        auto* box = res->HitEffect[i]->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_EQ(res->HitEffect[i]->transform()->localScale(), Vec3(1));
    }
    EXPECT_NE(res->HitEffect[16]->transform()->Find("dandaofantan"), nullptr);

    // Guns by item mode 0-5 play the cannon's states; drones 6-15 are models.
    ASSERT_EQ(res->cannoons.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("cannoons " + std::to_string(i));
        EXPECT_NE(res->cannoons[i]->GetComponentInChildren<engine::MeshFilter>(true), nullptr);
        EXPECT_EQ(res->cannoons[i]->GetComponentInChildren<engine::Collider>(true), nullptr);
        if (i < 6) {
            auto* animator = res->cannoons[i]->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            for (const char* state : {"idle", "fire", "move"})
                EXPECT_TRUE(animator->HasState(0, state)) << state;
        }
    }
    // Bullet models go inside the bullet's body: no collider of their own to strike with.
    for (size_t i = 0; i < res->bulletSamples.size(); ++i) {
        SCOPED_TRACE("bulletSamples " + std::to_string(i));
        EXPECT_NE(res->bulletSamples[i]->GetComponentInChildren<engine::MeshFilter>(true), nullptr);
        EXPECT_EQ(res->bulletSamples[i]->GetComponentInChildren<engine::Collider>(true), nullptr);
    }
}

// How big a ring's blocks are: normal levels scale the template with the ring, boss levels keep
// the template's own size.
struct BlockShape {
    Vec3 size;
    float lift;
};

BlockShape ShapeOnRing(const GameObject& block, float radius, bool boss) {
    auto* box = block.GetComponent<engine::BoxCollider>();
    const float scale =
        boss ? 1.0f : block.transform()->localScale().x * radius * 2 * kBlockScalePerDiameter;
    return {box->size * scale, box->center.y * scale};
}

// The rings keep their blocks clear of every floor and top, and of each other, on normal and
// boss levels; and every block stands across the cannon's line of fire.
TEST_F(GameSceneWorldTest, RingsKeepBlocksClearOfTheTowerAndOfEachOther) {
    SceneAssets scene;
    float towerReach = 0;
    for (auto* list : {&res->towerSamples, &res->towerTops})
        for (const auto& piece : *list)
            towerReach =
                std::max(towerReach, HorizontalReach(*piece->GetComponent<engine::BoxCollider>()));
    const float lineY = scene.At("world/rig/cannon")->position().y;
    const float bulletRadius = scene.Object("world/rig/cannon")
                                   ->GetComponent<BulletsGun>()
                                   ->bulletSample->GetComponent<engine::SphereCollider>()
                                   ->radius;

    for (int slot = 0; slot < 5; ++slot) {
        const std::string path = "world/slots/slot" + std::to_string(slot);
        for (bool boss : {false, true}) {
            SCOPED_TRACE(path + (boss ? " boss" : " normal"));
            const GameObject& block = *res->HitEffect[boss ? 15 : 14];
            float previousOuter = towerReach;
            // From the inside out.
            for (const char* ring : {"innerBlock", "midBlock", "outBlock"}) {
                SCOPED_TRACE(ring);
                const float radius =
                    scene.Object(path + "/" + ring)->GetComponent<BlockObject>()->radius;
                const BlockShape shape = ShapeOnRing(block, radius, boss);
                const RadialSpan span = BlockSpan(radius, shape.size.x / 2, shape.size.z / 2);
                EXPECT_GT(span.inner, previousOuter + 0.1f);
                previousOuter = span.outer;
                const float centreY = kBlockHeight + shape.lift;
                EXPECT_LT(centreY - shape.size.y / 2, lineY - bulletRadius);
                EXPECT_GT(centreY + shape.size.y / 2, lineY + bulletRadius);
            }
        }
    }
    // The line of fire passes over the slot's base and meets the bottom floor.
    auto* base = scene.Object("world/slots/slot0")->GetComponent<engine::BoxCollider>();
    EXPECT_LT(base->center.y + base->size.y / 2, lineY - bulletRadius);
    EXPECT_LT(lineY + bulletRadius, kFloorHeight);
}

// Records what a bullet's body meets first, by the kind the strike rules read.
class StrikeRecorder : public engine::ComponentOf<StrikeRecorder> {
  public:
    std::optional<OBTYPE> first;
    std::string firstName;
    void OnTriggerEnter(engine::Collider* other) override {
        if (first) return;
        auto* kind = other->gameObject()->GetComponentInParent<ObjectDataBase>();
        first = kind ? kind->objectMode : OBTYPE::GROUND;
        firstName = other->gameObject()->name();
    }
};

// The first tower stands where the scene puts it, risen, with a floor and guard blocks from the
// real templates; a bullet body from the real template leaves the cannon's muzzle straight ahead.
class LineOfFireTest : public GameSceneWorldTest {
  protected:
    struct Shot {
        std::optional<OBTYPE> struck;
        std::string what;
    };

    // A shot at the bottom piece `piece`: a floor goes into its holder, a top stands alone.
    Shot Fire(const std::string& ringName, const std::vector<int>& positions, bool boss,
              const GameObject* piece = nullptr, bool inHolder = true) {
        SceneAssets scene;
        engine::Transform* place = scene.At("world/posDefine/pos0");
        GameObject* slot = engine::Instantiate(scene.Object("world/slots/slot0"));
        slot->transform()->setPosition(place->position());
        slot->transform()->setRotation(place->rotation());
        // One piece at the bottom of the stack, as the tower builds it.
        auto* gunSettings = scene.Object("world/rig/cannon")->GetComponent<BulletsGun>();
        engine::Transform* holder = slot->transform();
        if (inHolder)
            holder = engine::Instantiate(slot->GetComponent<TowerBuilder>()->stageModel1.get(),
                                         slot->transform())
                         ->transform();
        engine::Instantiate(piece ? piece : res->towerSamples[4].get(), holder);
        if (!ringName.empty()) {
            engine::Transform* ring = slot->transform()->Find(ringName);
            const float radius = ring->gameObject()->GetComponent<BlockObject>()->radius;
            const GameObject* block = res->HitEffect[boss ? 15 : 14].get();
            for (int a : positions) {
                GameObject* go = engine::Instantiate(block, ring);
                const float theta = glm::radians(kDegreesPerPosition * static_cast<float>(a - 1));
                go->transform()->setLocalPosition(
                    {radius * std::cos(theta), kBlockHeight, radius * std::sin(theta)});
                go->transform()->setLocalEulerAngles({0, 270.0f - glm::degrees(theta), 0});
                if (!boss)
                    go->transform()->setLocalScale(Vec3(block->transform()->localScale().x *
                                                        radius * 2 * kBlockScalePerDiameter));
            }
        }
        engine::Transform* cannon = scene.At("world/rig/cannon");
        GameObject* muzzle = GameObject::Create("muzzle");
        muzzle->transform()->setPosition(cannon->position());
        muzzle->transform()->setRotation(cannon->rotation());
        GameObject* bullet =
            engine::Instantiate(gunSettings->bulletSample.get(), muzzle->transform());
        // What a strike means is the bullet's own business; here only what it meets counts.
        engine::DestroyImmediate(bullet->GetComponent<Bullets>());
        auto* recorder = bullet->AddComponent<StrikeRecorder>();
        bullet->GetComponent<engine::Rigidbody>()->velocity =
            bullet->transform()->forward() * gunSettings->bulletSpeed;
        h.StepUntil([&] { return recorder->first.has_value(); }, 3.0f);
        Shot shot{recorder->first, recorder->firstName};
        engine::DestroyImmediate(muzzle);
        engine::DestroyImmediate(slot);
        return shot;
    }
};

TEST_F(LineOfFireTest, ABlockOnTheLineStopsTheBulletAndAGapLetsItThrough) {
    // Position 16 of a ring lies at 270 degrees: on the tower's side facing the cannon.
    struct Case {
        const char* ring;
        std::vector<int> positions;
        bool boss;
        OBTYPE expected;
    };
    const std::vector<Case> cases = {
        {"", {}, false, OBTYPE::TOWERFLOOR},
        {"outBlock", {16}, false, OBTYPE::GUARD},
        {"midBlock", {16}, false, OBTYPE::GUARD},
        {"innerBlock", {16}, false, OBTYPE::GUARD},
        {"outBlock", {16}, true, OBTYPE::GUARD},
        {"innerBlock", {16}, true, OBTYPE::GUARD},
        // The gap of one missing block lets a bullet through on every ring.
        {"outBlock", {14, 15, 17, 18}, false, OBTYPE::TOWERFLOOR},
        {"midBlock", {14, 15, 17, 18}, false, OBTYPE::TOWERFLOOR},
        {"innerBlock", {14, 15, 17, 18}, false, OBTYPE::TOWERFLOOR},
        // Blocks on the far side and the flanks are not on the line.
        {"innerBlock", {1, 6, 11}, false, OBTYPE::TOWERFLOOR},
    };
    for (const Case& c : cases) {
        std::string name = std::string(c.ring) + (c.boss ? " boss" : "");
        for (int a : c.positions)
            name += " " + std::to_string(a);
        SCOPED_TRACE(name);
        const Shot shot = Fire(c.ring, c.positions, c.boss);
        ASSERT_TRUE(shot.struck.has_value()) << "the bullet met nothing";
        EXPECT_EQ(*shot.struck, c.expected) << "first struck " << shot.what;
    }
}

// Whatever stands at the bottom, floor or top (once the floors are gone), is on the line.
TEST_F(LineOfFireTest, EveryBottomPieceMeetsTheLine) {
    for (size_t i = 0; i < res->towerSamples.size(); ++i) {
        SCOPED_TRACE("towerSamples " + std::to_string(i));
        const Shot shot = Fire("", {}, false, res->towerSamples[i].get());
        ASSERT_TRUE(shot.struck.has_value());
        EXPECT_EQ(*shot.struck, OBTYPE::TOWERFLOOR) << shot.what;
    }
    for (size_t i = 0; i < res->towerTops.size(); ++i) {
        SCOPED_TRACE("towerTops " + std::to_string(i));
        const Shot shot = Fire("", {}, false, res->towerTops[i].get(), false);
        ASSERT_TRUE(shot.struck.has_value());
        EXPECT_EQ(*shot.struck, OBTYPE::TOWERFINAL) << shot.what;
    }
}

}  // namespace

/*
 * Gives tower tests a working slot without a scene or asset files, and a log of what the tower
 * tells the battle. SetUp makes the resource lists, installs the recording links, builds the slot
 * and last of all points the links at it. A test then stores a row with AddTower, raises it with
 * BuildRisen and strikes it. The tower's reports land in the recording vectors, and label,
 * floor-down and shake calls are passed straight back to the same tower. Nothing here clears the
 * vectors, so a test that counts entries must allow for those made by the build.
 */
#pragma once
// A tower slot built in code, the way the game scene holds one: a TowerBuilder with its sound
// source, its hit-point label and three guard rings, resource lists of small templates, tower
// rows put straight into the data manager, and links that record what the tower reports and
// route the battle manager's calls back to this slot.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextMesh.h"
#include "game/battle/BlockObject.h"
#include "game/battle/GameResConfig.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/battle/TowerLinks.h"
#include "game/data/DataManager.h"

namespace towertest {

// One updateTowerBlood call. RecordingLinks fills it by position, so the fields must stay in the
// order of that method's parameters.
struct BloodUpdate {
    float rate;
    int count;
    int change;
    int bloodNum;
};

// Records what a tower reports; the manager's calls land on `tower`, as on the current slot.
class RecordingLinks : public TowerLinks {
  public:
    std::shared_ptr<GameResConfig> res;
    std::optional<int> floorBlood;
    int level = 1;
    int stopRotateBlocks = 0;
    // Empty until SetUp assigns it, so a report made while the slot is being built is recorded but
    // not passed back. The forwarding methods test it for that reason.
    engine::Ref<TowerBuilder> tower;

    std::vector<BloodUpdate> blood;
    std::vector<int> hpLables;
    std::vector<bool> finishes;
    std::vector<bool> timeStates;
    std::vector<std::pair<float, float>> towerTimes;
    int shakes = 0;

    std::shared_ptr<GameResConfig> Res() override { return res; }
    std::optional<int> GetFloorBlood() override { return floorBlood; }
    int GetNowGameLevel() override { return level; }
    void SetHpLable(int count) override {
        hpLables.push_back(count);
        if (tower) tower->SetTowerHp(count);
    }
    void onFloorDown(TowerFloorData* piece) override {
        if (tower) tower->DownTower(piece);
    }
    void ShakeTower() override {
        ++shakes;
        if (tower) tower->shakeTower();
    }
    void changeTowerTimeState(bool stop) override { timeStates.push_back(stop); }
    // True is a loss and false a win, so a won tower leaves a false entry.
    void finishGame(bool isfail) override { finishes.push_back(isfail); }
    int GetStopRotateBlocks() override { return stopRotateBlocks; }
    void SetStopRotateBlocks(int value) override { stopRotateBlocks = value; }
    void updateTowerBlood(float rate, int count, int change, int bloodNum) override {
        blood.push_back({rate, count, change, bloodNum});
    }
    void RefreshTowerTime(float currentTime, float maxTime) override {
        towerTimes.emplace_back(currentTime, maxTime);
    }
};

inline std::shared_ptr<engine::GameObject> Template(engine::GameObject* root) {
    // The deleter does nothing: the engine created the object and keeps it, while the resource
    // lists want shared pointers. An ordinary deleter would free it behind the engine's back.
    return std::shared_ptr<engine::GameObject>(root, [](engine::GameObject*) {});
}

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    // A thousand zero samples, so the clip is silent. The tests ask whether a source is playing,
    // not what it plays.
    return std::make_shared<engine::AudioClip>(name, 1000, 1, std::vector<float>(1000, 0.0f));
}

// A model with its mesh drawn by a renderer, as the floor and top models carry it.
inline engine::GameObject* MeshObject(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(name);
    go->AddComponent<engine::MeshRenderer>();
    return go;
}

// Sets the hold bounds as parsed numbers, in milliseconds, so a behaviour can be made without
// going through the configuration load.
inline std::shared_ptr<Script::Data::Config::AiConfig> Ai(int maxSpeed, int acceleration,
                                                          int holdMinMs, int holdMaxMs,
                                                          int isBack) {
    auto ai = std::make_shared<Script::Data::Config::AiConfig>();
    ai->row.MaxSpeed = maxSpeed;
    ai->row.SpeedAcceleration = acceleration;
    ai->row.isBack = isBack;
    ai->maxSpeedDurationMin = holdMinMs;
    ai->maxSpeedDurationMax = holdMaxMs;
    return ai;
}

inline Script::Data::Config::SoldierConfig Ring(std::set<int> positions) {
    Script::Data::Config::SoldierConfig s;
    s.posSet = std::move(positions);
    // Holds are drawn below the upper bound, so 2000 to 2001 leaves 2000 ms as the one possible
    // value. With isBack 0 the ring does not turn back either.
    s.aiConfig = Ai(90, 30, 2000, 2001, 0);
    return s;
}

class TowerTest : public engine::test::EngineTest {
  protected:
    static constexpr int kMats = 5;
    // Mesh entries that a test names in modeRef must stay below this; the damage tests go up to 5.
    static constexpr int kStateMeshes = 8;

    void SetUp() override {
        BuildResources();
        auto owned = std::make_unique<RecordingLinks>();
        // Taken before the move, which leaves owned empty. TowerLinks holds the object from then
        // on and this pointer merely looks at it.
        links = owned.get();
        links->res = res;
        TowerLinks::Use(std::move(owned));
        BuildSlot();
        links->tower = tower;
    }

    Script::Data::DataManager& Data() { return Script::Data::DataManager::Instance(); }
    Script::Data::User& Player() { return Data().User(); }

    // A tower row; rings from the given position sets (none: no guards at all).
    std::shared_ptr<Script::Data::Config::TowerConfig> AddTower(int id, int chapter, int floors,
                                                                int hp,
                                                                std::vector<std::set<int>> rings = {
                                                                    {1, 6}, {11}, {16}}) {
        auto t = std::make_shared<Script::Data::Config::TowerConfig>();
        t->row.id = id;
        t->row.chapter = chapter;
        t->row.floorCounts = floors;
        t->row.floorHp = hp;
        // A ring without a position set keeps its config unset, which is how a tower goes without
        // guards. Sets past the third are ignored.
        if (rings.size() > 0) t->firstSoldierConfig = Ring(rings[0]);
        if (rings.size() > 1) t->secondSoldierConfig = Ring(rings[1]);
        if (rings.size() > 2) t->thirdSoldierConfig = Ring(rings[2]);
        // Replaces a row that already has this id. The row joins no chapter list here, so tests
        // build it by id.
        Data().towerConfigDict[id] = t;
        return t;
    }

    // Builds tower `id` and lets it rise fully.
    void BuildRisen(int id, bool isLast = false) {
        ASSERT_TRUE(tower->CreateTower(id, isLast));
        h.StepSeconds(1.4f);
        ASSERT_TRUE(tower->getTowerOK());
    }

    // Index 0 is the bottom piece and the last one the top. Indexes shift down when a floor
    // breaks, so a test that needs the broken piece afterwards must fetch it before the hit.
    TowerFloorData* Piece(int i) const { return tower->towerFloors.at(i).get(); }
    // Compares material pointers, not names, on the renderer found first. The result is -1 when
    // there is no renderer or its material is not in towerMats.
    int MaterialIndexOf(const engine::GameObject* holder) const {
        const auto* r = holder->GetComponentInChildren<engine::MeshRenderer>(true);
        for (int i = 0; r && i < kMats; ++i)
            if (r->sharedMaterial() == res->towerMats[i]) return i;
        return -1;
    }
    // Blocks still standing on a ring (not marked for destruction).
    static int BlocksOn(const BlockObject* ring) {
        // Destroyed blocks can remain children for a while, so a plain child count would be too
        // high right after the rings are emptied.
        int n = 0;
        for (engine::Transform* c : ring->transform()->children())
            if (!c->gameObject()->pendingDestroy()) ++n;
        return n;
    }
    // Copies of effect `index` under the tower slot.
    int EffectsUnderTower(int index) const {
        // Relies on a copy being named after its template plus "(Clone)": index 7 is looked for as
        // fx_7(Clone).
        int n = 0;
        for (engine::Transform* c : tower->transform()->children())
            if (c->gameObject()->name() == "fx_" + std::to_string(index) + "(Clone)") ++n;
        return n;
    }

    std::shared_ptr<GameResConfig> res;
    RecordingLinks* links = nullptr;
    engine::Ref<TowerBuilder> tower;
    engine::Ref<engine::AudioSource> audio;
    engine::Ref<engine::TextMesh> label;
    engine::Ref<BlockObject> outer, middle, inner;
    engine::GameObject* stageModel = nullptr;

  private:
    void BuildResources() {
        res = std::make_shared<GameResConfig>();
        engine::AssetScope assets;
        stageModel = engine::GameObject::Create("stageModel1");
        stageModel->AddComponent<TowerFloorData>()->objectMode = OBTYPE::TOWERFLOOR;
        for (int m = 0; m < 44; ++m) {
            engine::GameObject* model = MeshObject("model_" + std::to_string(m), nullptr);
            // Some floor models carry a piece of their own; the holder's must be the one hit.
            if (m % 2 == 1) model->AddComponent<TowerFloorData>()->objectMode = OBTYPE::TOWERFLOOR;
            res->towerSamples.push_back(Template(model));
        }
        for (int t = 0; t < 9; ++t) {
            engine::GameObject* top = engine::GameObject::Create("top_" + std::to_string(t));
            top->AddComponent<TowerFloorData>()->objectMode = OBTYPE::TOWERFINAL;
            // The chest has a "box" child and no mesh, unlike the other tops, so code that expects
            // a renderer on a top meets one without it.
            if (t == 8) {
                engine::GameObject::Create("box", top->transform());
            } else {
                MeshObject("top", top->transform());
                engine::GameObject::Create("zuanshi", top->transform());
            }
            res->towerTops.push_back(Template(top));
        }
        for (int i = 0; i < kMats; ++i)
            res->towerMats.push_back(std::make_shared<engine::Material>("mat" + std::to_string(i)));
        for (int i = 0; i < kStateMeshes; ++i)
            res->towerStateMesh.push_back(
                std::make_shared<engine::Mesh>("broken" + std::to_string(i)));
        // The bound is included, which makes 17 effects. Tests find the crash at index 7 and the
        // gun spark at 0, so the order matters.
        for (int i = 0; i <= 16; ++i) {
            engine::GameObject* fx = engine::GameObject::Create("fx_" + std::to_string(i));
            if (i == 14) fx->transform()->setLocalScale(engine::Vec3(1.5f));
            if (i == 15) fx->transform()->setLocalScale(engine::Vec3(3.0f));
            res->HitEffect.push_back(Template(fx));
        }
        for (int i = 0; i <= 12; ++i)
            res->sounds.push_back(Clip("sound" + std::to_string(i)));
    }

    void BuildSlot() {
        // Stays open until the function returns, by which time the rings, the label and
        // stageModel1 are all assigned.
        engine::ActivationBatch batch;
        engine::GameObject* slot = engine::GameObject::Create("slot0");
        audio = slot->AddComponent<engine::AudioSource>();
        // A source that started by itself would hide whether the tower had played a sound.
        audio->playOnAwake = false;
        tower = slot->AddComponent<TowerBuilder>();
        tower->objectMode = OBTYPE::FLOOR;
        tower->stageModel1 = stageModel;
        const float radii[] = {6, 5, 4};
        const char* names[] = {"outBlock", "midBlock", "innerBlock"};
        engine::Ref<BlockObject>* rings[] = {&outer, &middle, &inner};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* go = engine::GameObject::Create(names[i], slot->transform());
            *rings[i] = go->AddComponent<BlockObject>();
            (*rings[i])->radius = radii[i];
        }
        tower->outBlock = outer;
        tower->midBlock = middle;
        tower->innerBlock = inner;
        label = engine::GameObject::Create("hpLable", slot->transform())
                    ->AddComponent<engine::TextMesh>();
        // Lets a test tell a label the tower has written from one it left alone.
        label->text = "placeholder";
        tower->hpLable = label;
    }
};

}  // namespace towertest

/*
 * Sets up a cannon that can be driven frame by frame without a real battle around it. Item data,
 * owned levels and player settings go into the shared DataManager, and a recorder is installed as
 * the cannon's links, so what the cannon asks for comes from the test and what it reports can be
 * read back. The rig is built inactive and switched on last, because the cannon reads all of this
 * when it wakes. Tests then start firing, press, step the clock, and look at the bullets under the
 * gun and at the recorder's lists.
 */
#pragma once
// A cannon rig in an empty world, with links that record what the cannon reports instead of a
// battle manager, hand-made resource lists and items configured in memory.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"
#include "game/battle/Bullets.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/CannonLinks.h"
#include "game/battle/GameResConfig.h"
#include "game/data/DataManager.h"

namespace cannontest {

// The three getters hand back whatever the test has set; the other calls are logged, mostly in the
// order they arrive, so a test can check both how often and in which order the cannon reported.
// Nothing is passed on to a tower, so a hit has no effect beyond its entry.
struct RecordingLinks : CannonLinks {
    std::shared_ptr<GameResConfig> res;
    int finalCount = 0;
    int floorHP = 0;
    std::vector<float> buffHurts;
    std::vector<bool> finishes;
    std::vector<bool> clockStops;
    // Each hit is kept as the target's address and the damage; the last bool of the call is not
    // kept.
    std::vector<std::pair<engine::Object*, float>> pieceHits;
    std::vector<std::pair<engine::Object*, float>> towerHits;
    std::vector<int> hitCounts;
    std::vector<bool> locks;
    int laserButtons = 0;
    // Starts below any real progress, so a value of -1 means that the cannon has not reported yet.
    float laserProgress = -1;

    std::shared_ptr<GameResConfig> Res() override { return res; }
    int getFinalCount() override { return finalCount; }
    int getFloorHP() override { return floorHP; }
    void BuffHurt(float hurt) override { buffHurts.push_back(hurt); }
    void changeTowerTimeState(bool stop) override { clockStops.push_back(stop); }
    void finishGame(bool isfail) override { finishes.push_back(isfail); }
    void HitPiece(TowerFloorData& piece, float v, bool) override {
        pieceHits.emplace_back(reinterpret_cast<engine::Object*>(&piece), v);
    }
    void HitTower(TowerBuilder& tower, float v, bool) override {
        towerHits.emplace_back(reinterpret_cast<engine::Object*>(&tower), v);
    }
    void ShowLaserProgress(float f) override { laserProgress = f; }
    void ShowLaserBtn() override { ++laserButtons; }
    void ShowHitCount(int count) override { hitCounts.push_back(count); }
    void OperateLockInput(bool lock) override { locks.push_back(lock); }
};

// Items used by the tests: gun 1 (10 + 2 per level, fills the laser in 12.5 hits), armed
// drone 7 (5 + 1 per level), bombing drone 12 (20 + 4 per level).
inline Script::Data::Config::BasicData Item(int id, int type, int base, int coef, int mode,
                                            int bullet, int skillEffect, int needEnergy) {
    // The arguments cover the fields the cannon tests need; the others keep the defaults of
    // BasicData.
    Script::Data::Config::BasicData d;
    d.id = id;
    d.itemType = type;
    d.baseAttack = base;
    d.coefficient = coef;
    d.mode = mode;
    d.bullet = bullet;
    d.skillEffect = skillEffect;
    d.needEnergy = needEnergy;
    return d;
}

class CannonTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        auto& dm = Script::Data::DataManager::Instance();
        // In these items mode is the index of the model and bullet that of the bullet's look: gun
        // 1 shows model0 and fires look3. Its skillEffect 6 gives the look of the laser ball.
        dm.itemsConfigs[1] = Item(1, 1, 10, 2, 0, 3, 6, 100);
        dm.itemsConfigs[7] = Item(7, 2, 5, 1, 7, 0, 0, 0);
        dm.itemsConfigs[12] = Item(12, 3, 20, 4, 12, 0, 0, 0);
        // Attack is the base plus the coefficient for each level above the first. Gun 1 at level 3
        // has 10 + 2 * 2 = 14, drone 7 at level 2 has 5 + 1 = 6, and drone 12 at level 1 keeps its
        // base of 20. The expected damages in the tests rest on these numbers.
        SetLevel(1, 3);
        SetLevel(7, 2);
        SetLevel(12, 1);
        dm.User().gunNowId = 1;
        // 0 means no drone in that place. A test that wants drones sets the ids before
        // StartFiring.
        dm.User().pet1NowId = 0;
        dm.User().pet2NowId = 0;
        dm.User().soundOn = 0;
        dm.User().shakeOn = 1;

        // Ownership passes to CannonLinks, so the plain pointer is taken before the move. It is
        // good until other links are put in use.
        auto owned = std::make_unique<RecordingLinks>();
        links = owned.get();
        // The resources must be there before the rig wakes, since the cannon builds its gun model
        // at that point.
        links->res = MakeRes();
        CannonLinks::Use(std::move(owned));

        bulletTemplate = MakeProjectile("bullet");
        ballTemplate = MakeProjectile("energyBall");

        // Built inactive so the cannon wakes with its whole rig in place.
        rig = engine::GameObject::Create("rig", nullptr, false);
        // The rig stands at z 1, so local and world positions differ and a mix-up of the two shows
        // in the tests.
        rig->transform()->setLocalPosition({0, 0, 1});
        engine::GameObject* cannonGo = engine::GameObject::Create("cannon", rig->transform());
        // The paths for the two drones start hidden. The cannon finds them by name beside itself
        // and hangs a drone's model under Line001, so the names and the nesting must stay as they
        // are.
        for (const char* name : {"lujing1", "lujing2"}) {
            engine::GameObject* path = engine::GameObject::Create(name, rig->transform(), false);
            engine::GameObject::Create("Line001", path->transform());
        }
        gun = cannonGo->AddComponent<BulletsGun>();
        gun->bulletSample = bulletTemplate;
        gun->EnegyBall = ballTemplate;
        gun->bulletSpeed = 20;
        rig->SetActive(true);
    }

    // The item type is copied from the configuration, so the configuration must be entered first.
    // A second call for the same id replaces the owned item; a gun already set up keeps its old
    // damage until ResetAtkData.
    static void SetLevel(int id, int level) {
        auto& dm = Script::Data::DataManager::Instance();
        Script::Data::UserItem item;
        item.id = id;
        item.itemType = dm.itemsConfigs[id].itemType;
        item.itemLevel = level;
        dm.itemsDict[id] = item;
    }

    // Templates named after their list and index, so a copy tells where it came from.
    static GameResConfig::Templates Named(const std::string& list, int n) {
        engine::AssetScope scope;
        GameResConfig::Templates out;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = engine::GameObject::Create(list + std::to_string(i));
            // The wreck hangs a copy of the gun's bullet look under this child, so effect 16 must
            // have it.
            if (list == "fx" && i == 16)
                engine::GameObject::Create("dandaofantan", go->transform());
            // The empty deleter leaves the object's lifetime to the engine; the list merely refers
            // to it.
            out.emplace_back(std::shared_ptr<engine::GameObject>(go, [](engine::GameObject*) {}));
        }
        return out;
    }

    static std::shared_ptr<GameResConfig> MakeRes() {
        // The lists are just long enough for the highest effect and look the tests name, fx16 and
        // look13. The sounds stay empty here and are filled in by the sound tests.
        auto res = std::make_shared<GameResConfig>();
        res->HitEffect = Named("fx", 17);
        res->bulletSamples = Named("look", 14);
        res->cannoons = Named("model", 16);
        return res;
    }

    static engine::GameObject* MakeProjectile(const std::string& name) {
        engine::AssetScope scope;
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<Bullets>();
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Without gravity a bullet keeps the velocity it was fired with, which lets the tests
        // check its speed a few frames later.
        body->useGravity = false;
        auto* shape = go->AddComponent<engine::SphereCollider>();
        shape->radius = 0.2f;
        shape->isTrigger = true;
        return go;
    }

    // Bullets are children of the gun, so this counts the shots still alive, a laser ball
    // included, and not all shots ever fired. The templates stand outside the gun and do not
    // count.
    std::vector<Bullets*> Flying() const {
        return gun->gameObject()->GetComponentsInChildren<Bullets>();
    }

    // Buffs are read in the order they were added, and that order can decide the result, so add
    // them as the case lists them.
    static void AddBuff(BUFF_TYPE type) {
        Script::Data::DataManager::Instance().GameBuff.push_back(
            std::make_shared<BattleBuff>(type));
    }

    // Starts a battle with the finger down and waits out the loading time.
    void FireAtWill() {
        // Loading takes 2 s and shots come half a second apart, so 0.05 s past the loading time
        // leaves exactly one bullet in the air, and the next is about 0.45 s away.
        gun->StartFiring();
        gun->OnPress();
        h.StepSeconds(gun->waitTime + 0.05f);
    }

    RecordingLinks* links = nullptr;
    engine::GameObject* bulletTemplate = nullptr;
    engine::GameObject* ballTemplate = nullptr;
    engine::GameObject* rig = nullptr;
    BulletsGun* gun = nullptr;
};

}  // namespace cannontest

#pragma once
// The player's cannon: fires while the finger is down, charges and fires the laser, flies the
// drones and runs the wreck when a bullet meets a guard.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class BulletsGun : public engine::ComponentOf<BulletsGun> {
  public:
    // ---- scene settings
    engine::Ref<engine::GameObject> bulletSample;  // prefab with Bullets, rigid body, trigger
    engine::Ref<engine::GameObject> EnegyBall;     // prefab of the laser ball's body
    float fireDelta = 0.5f;
    float waitTime = 2;
    float bulletSpeed = 1;

    // ---- state
    engine::Ref<engine::GameObject> canoonView;
    int BulletCount = 0;
    float fireCount = 0;
    bool isfiring = false;
    bool loading = true;
    bool pausing = false;
    bool pressing = false;
    float energy = 0;
    float energyDec = 4;
    float energySpeed = 8;
    float energyMax = 100;
    bool isEnergyOn = false;
    int hitCount = 0;
    float lastHitTime = 0;
    float attackValue = 1;
    float pet1Cd = 0.4f;
    float pet2Cd = 1.5f;
    float pet1Hurt = 0;
    float pet2Hurt = 0;
    int gunId = 0;
    int pet1Id = 0;
    int pet2Id = 0;
    std::vector<engine::Ref<engine::GameObject>> pets;
    engine::Ref<engine::GameObject> buffState;

    void Awake() override;
    void Update() override;

    void StartFiring();
    void Reset(bool midStop);
    void ResetData(bool reloadGun);
    void ResetAtkData();
    void FreshBuffBattle();
    bool fireEnegyBall();
    void EnergyAnd();
    void StartErrorAmin(engine::Vec3 pos);
    void pauseFire();
    void resumeFire();
    bool GetGameState() const { return isfiring; }
    int getBulletCount() const { return BulletCount; }
    engine::GameObject* GetPetGo(int index) const;

    // The finger on "touchScreen".
    void OnPress() { pressing = true; }
    void OnRelease() { pressing = false; }
};

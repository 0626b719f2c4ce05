#pragma once
// The player's cannon: fires while the finger is down, charges and fires the laser, flies the
// drones and runs the wreck when a bullet meets a guard.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
}  // namespace engine
class GameResConfig;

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

    // The drones' shot cadences, in seconds.
    static constexpr float kPet1Cadence = 0.4f;
    static constexpr float kPet2Cadence = 1.5f;
    // A hit within this time of the last one continues the streak.
    static constexpr float kStreakSeconds = 2.0f;
    // The laser ball carries this many times the gun's damage.
    static constexpr float kLaserFactor = 10000.0f;

    void Awake() override;
    void Update() override;

    void StartFiring();
    // A new battle: what the last one left behind (the shots towards the top, the drones'
    // cadence, the streak) starts again, so every battle begins alike. The finger stays.
    void StartOfBattle();
    // Parks in the pools what this cannon's battle spawns (bullets with their looks, the muzzle
    // flash, the laser ball, the chest buffs' auras, the flash of a new gun or drone, the hits'
    // sparks and crashes), as many as are out at once, so the battle's frames allocate nothing
    // for them. Idle when they exist.
    void PrefillPools() const;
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

    // The finger, as the battle's input seam delivers it.
    void OnPress() { pressing = true; }
    void OnRelease() { pressing = false; }

  private:
    struct DroneSlot {
        const char* path;  // the path object beside the cannon under the rig
        int itemId;        // the equipped drone, 0 when none
        float* hurt;
        int* shownId;
    };

    void ListenToFinger();
    void Fire();
    void TickDrones(float dt);
    void PlaceGun(const GameResConfig& res);
    void PlaceDrone(const GameResConfig* res, const DroneSlot& slot);
    void HideDronePaths();
    void DestroyBulletsInFlight();
    void EmptyCharge();
    void PlayView(const char* state) const;
    void PrefillLoadoutEffects(const GameResConfig& res) const;
    // A copy of res->HitEffect[index] under `parent`, removed after `seconds` (kept when <= 0).
    engine::GameObject* ShowEffect(int index, engine::Transform* parent, engine::Vec3 localPos,
                                   float seconds) const;
    engine::AudioSource* SoundSource();
    engine::Routine Loading();
    engine::Routine Wreck(engine::Vec3 pos);
};

/*
 * Runs the cannon's shots, drone damage, laser charge and combo. Awake binds the finger's commands
 * to FireInput; StartFiring makes the cannon live, and Update then fires while pressing is set,
 * after the loading wait and no faster than fireDelta. Bullets are spawned from the pool under the
 * cannon's transform, which lets them find the cannon when they strike and report back through
 * EnergyAnd, and lets a pause sweep them up. isfiring says that the cannon is live and pausing
 * that it is held; Update needs the first without the second.
 */
#include "game/battle/BulletsGun.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/routine/Waits.h"
#include "game/battle/BattleInput.h"
#include "game/battle/Bullets.h"
#include "game/battle/CannonLinks.h"
#include "game/battle/EquippedItem.h"
#include "game/battle/FireInput.h"
#include "game/battle/TowerBuilder.h"
#include "game/data/BattleBuff.h"
#include "game/data/DataManager.h"

using namespace cannon;
using Script::Data::DataManager;

namespace {

// Resource list entries the cannon reads.
constexpr int kPierceBullet = 12;
constexpr int kDoubleBullet = 13;

constexpr float kMuzzleSeconds = 0.2f;
// A bullet meets the tower, a guard or the ground within this: about half a second at the
// scene's speed, so two are in flight at the scene's cadence.
constexpr float kFlightSeconds = 1.0f;
const engine::Vec3 kMuzzleOffset{0, 0, 0.2f};

}  // namespace

void BulletsGun::Awake() {
    Reset(false);
    ListenToFinger();
    // Each hit adds 8 and each second takes 4: from empty, thirteen quick hits fill the charge, as
    // twelve give at most 96.
    energyDec = 4;
    energySpeed = 8;
    energyMax = 100;
}

// The finger comes through the battle's input seam, whichever way the player plays.
void BulletsGun::ListenToFinger() {
    engine::Ref<BulletsGun> self(this);
    // Held or hold-free, the finger's meaning for the cannon is decided in one place.
    BattleInput::Listen(BattleCommand::Press, self, [self] {
        if (self) FireInput::Touch(*self, true);
    });
    BattleInput::Listen(BattleCommand::Release, self, [self] {
        if (self) FireInput::Touch(*self, false);
    });
}

void BulletsGun::Update() {
    CannonLinks& links = CannonLinks::Get();
    if (links.LaserGuideInProgress() || !isfiring || pausing) return;
    const float dt = engine::Time::deltaTime();

    // The charge leaks until it is full, then stays for the player to use: 50 falls to 48 in half
    // a second, shown as 0.48.
    if (!isEnergyOn) {
        energy = std::max(0.0f, energy - energyDec * dt);
        links.ShowLaserProgress(energy / energyMax);
    }

    // Ahead of the shot checks, so drones hurt the tower even while loading or with the finger up.
    TickDrones(dt);

    // Time is counted with the finger up too, so a press after a rest need not wait out the
    // cadence.
    if (fireCount < fireDelta) {
        fireCount += dt;
        return;
    }
    if (loading) return;

    // Only the top is left: after as many shots as it has points, one frame goes without.
    if (links.getFinalCount() >= 1 && BulletCount >= links.getFloorHP()) {
        BulletCount = 0;
        return;
    }
    if (!pressing) return;
    Fire();
}

// A hurt value of 0 or less means the drone does nothing. After a strike the full cadence is set
// again, so time past zero is dropped.
void BulletsGun::TickDrones(float dt) {
    CannonLinks& links = CannonLinks::Get();
    if (pet1Hurt > 0) {
        if (pet1Cd > 0) {
            pet1Cd -= dt;
        } else {
            pet1Cd = kPet1Cadence;
            links.BuffHurt(pet1Hurt);
        }
    }
    if (pet2Hurt > 0) {
        if (pet2Cd > 0) {
            pet2Cd -= dt;
        } else {
            pet2Cd = kPet2Cadence;
            links.BuffHurt(pet2Hurt);
        }
    }
}

void BulletsGun::Fire() {
    CannonLinks::Get().OnBottomBtnClick(false);
    fireCount = 0;
    ++BulletCount;

    const Script::Data::User& user = DataManager::Instance().User();
    const Equipped gun = EquippedItem(user.gunNowId);
    int model = gun.config ? gun.config->bullet : 0;
    float factor = 1;
    // The double hit wins in either order: with both buffs the look is entry 13 and the attack is
    // doubled. The shield still protects, as Bullets asks the buff list and not the look.
    for (const auto& buff : DataManager::Instance().GameBuff) {
        if (!buff) continue;
        if (buff->buffType == BUFF_TYPE::ThrothroughSheild) model = kPierceBullet;
        if (buff->buffType == BUFF_TYPE::DoubleHit) {
            model = kDoubleBullet;
            factor = 2;
            break;
        }
    }

    if (!bulletSample) {
        engine::Debug::LogError("BulletsGun: no bullet template");
        return;
    }
    // Bullets, their looks and effects come from the pool: a battle makes them many times a
    // second and they go back to it when spent.
    engine::GameObject* go = engine::ObjectPool::Spawn(bulletSample.get(), transform());
    const auto res = CannonLinks::Get().Res();
    if (res)
        if (const engine::GameObject* look = TemplateAt(res->bulletSamples, model))
            engine::ObjectPool::Spawn(look, go->transform());
    if (Bullets* bullet = go->GetComponent<Bullets>()) {
        // An attack of 3 leaves as 6 under the double hit. Set on each shot, since a reused bullet
        // may carry an old value.
        bullet->attackValue = factor * attackValue;
        bullet->startFire(bulletSpeed);
    }
    PlayView("fire");
    ShowEffect(user.gunNowId, transform(), kMuzzleOffset, kMuzzleSeconds);
}

void BulletsGun::PrefillPools() const {
    const auto res = CannonLinks::Get().Res();
    if (!res) return;
    using engine::ObjectPool;
    // Sized from how long a bullet flies and how often one is fired, so a faster cadence needs
    // more of them.
    const std::size_t bullets = ObjectPool::InUseAtOnce(kFlightSeconds, fireDelta);
    ObjectPool::Prefill(bulletSample.get(), bullets);
    const Equipped gun = EquippedItem(DataManager::Instance().User().gunNowId);
    // The gun's own bullet look, and the chest buffs' looks that replace it.
    for (const int model : {gun.config ? gun.config->bullet : 0, kPierceBullet, kDoubleBullet})
        ObjectPool::Prefill(TemplateAt(res->bulletSamples, model), bullets);
    if (gun.config) {
        ObjectPool::Prefill(TemplateAt(res->HitEffect, DataManager::Instance().User().gunNowId),
                            ObjectPool::InUseAtOnce(kMuzzleSeconds, fireDelta));
        // One laser ball: the charge empties when it is fired.
        ObjectPool::Prefill(EnegyBall.get(), 1);
        ObjectPool::Prefill(TemplateAt(res->bulletSamples, gun.config->skillEffect), 1);
    }
    PrefillLoadoutEffects(*res);
    TowerBuilder::PrefillHitEffects(fireDelta);
}

void BulletsGun::StartOfBattle() {
    // A gun changed on the home screen since the level was built brings its own looks.
    PrefillPools();
    BulletCount = 0;
    pet1Cd = kPet1Cadence;
    pet2Cd = kPet2Cadence;
    hitCount = 0;
    // So far back that the first hit starts a new streak.
    lastHitTime = -std::numeric_limits<float>::max();
}

void BulletsGun::StartFiring() {
    fireCount = 0;
    isfiring = true;
    pausing = false;
    // An older wait must go first, or it would end the loading of this start too early.
    StopCoroutine("Loading");
    StartCoroutine("Loading", Loading());
    ResetData(false);
    FreshBuffBattle();
}

engine::Routine BulletsGun::Loading() {
    loading = true;
    co_await engine::WaitForSeconds{waitTime};
    BulletCount = 0;
    loading = false;
}

// A midStop keeps the laser charge; otherwise it is emptied and the progress shown as 0. pressing
// is cleared, so the cannon does not fire after a restart until it is set again.
void BulletsGun::Reset(bool midStop) {
    isfiring = false;
    fireCount = 0;
    pressing = false;
    StopCoroutine("Loading");
    ResetData(true);
    FreshBuffBattle();
    if (!midStop) {
        EmptyCharge();
        CannonLinks::Get().ShowLaserProgress(0);
    }
    HideDronePaths();
}

// False leaves the charge untouched. How full it is goes unchecked here, so the caller must ask
// first.
bool BulletsGun::fireEnegyBall() {
    if (!isfiring) return false;
    if (!EnegyBall) {
        engine::Debug::LogError("BulletsGun: no laser ball template");
        return false;
    }
    EmptyCharge();
    engine::GameObject* go = engine::ObjectPool::Spawn(EnegyBall.get(), transform());
    const Equipped gun = EquippedItem(DataManager::Instance().User().gunNowId);
    const auto res = CannonLinks::Get().Res();
    if (res && gun.config)
        if (const engine::GameObject* look =
                TemplateAt(res->bulletSamples, gun.config->skillEffect))
            engine::ObjectPool::Spawn(look, go->transform());
    if (Bullets* ball = go->GetComponent<Bullets>()) {
        ball->isEnergy = true;
        ball->attackValue = kLaserFactor * attackValue;
        ball->startFire(bulletSpeed);
    }
    return true;
}

void BulletsGun::EnergyAnd() {
    if (!isfiring) return;
    CannonLinks& links = CannonLinks::Get();
    const float now = engine::Time::time();
    // The gap is measured from the previous hit, not the first, so a streak lasts as long as hits
    // keep coming. The first hit counts 1 and is not shown; the second shows 2.
    if (now - lastHitTime < kStreakSeconds) {
        ++hitCount;
        if (hitCount > 1) links.ShowHitCount(hitCount);
    } else {
        hitCount = 1;
    }
    lastHitTime = now;

    if (energy >= energyMax) return;
    if (links.LaserGuideMayStart() && !links.LaserGuideInProgress()) {
        DestroyBulletsInFlight();
        // Filled so that the addition below overshoots to 108, is cut to 100 and brings up the
        // laser button at once.
        energy = energyMax;
    }
    energy += energySpeed;
    if (energy >= energyMax) {
        energy = energyMax;
        isEnergyOn = true;
        links.ShowLaserBtn();
    } else {
        links.ShowLaserProgress(energy / energyMax);
    }
}

// Shots in the air are dropped, not frozen. pressing and the charge are left as they were, so a
// press still held fires again after resumeFire.
void BulletsGun::pauseFire() {
    if (!isfiring || pausing) return;
    DestroyBulletsInFlight();
    pausing = true;
}

void BulletsGun::resumeFire() {
    if (!isfiring || !pausing) return;
    pausing = false;
}

engine::GameObject* BulletsGun::GetPetGo(int index) const {
    if (index < 0 || index >= static_cast<int>(pets.size())) return nullptr;
    return pets[index].get();
}

void BulletsGun::DestroyBulletsInFlight() {
    // Walks a copy because releasing may change the child list. Muzzle effects hang here too and
    // are released with the bullets.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform()->children()))
        engine::ObjectPool::Release(child->gameObject());
}

void BulletsGun::EmptyCharge() {
    energy = 0;
    isEnergyOn = false;
}

void BulletsGun::PlayView(const char* state) const {
    if (!canoonView) return;
    if (auto* animator = canoonView->GetComponentInChildren<engine::Animator>(true))
        animator->Play(state);
}

engine::GameObject* BulletsGun::ShowEffect(int index, engine::Transform* parent,
                                           engine::Vec3 localPos, float seconds) const {
    const auto res = CannonLinks::Get().Res();
    const engine::GameObject* fx = res ? TemplateAt(res->HitEffect, index) : nullptr;
    if (!fx || !parent) return nullptr;
    engine::GameObject* go = engine::ObjectPool::Spawn(fx, parent);
    go->transform()->setLocalPosition(localPos);
    // With 0 seconds or less no release is scheduled, and the effect stays until something else
    // releases it.
    if (seconds > 0) engine::ObjectPool::Release(go, seconds);
    return go;
}

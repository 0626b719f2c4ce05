#include "game/battle/BulletsGun.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleInput.h"
#include "game/battle/BattleRun.h"
#include "game/battle/Bullets.h"
#include "game/battle/CannonLinks.h"
#include "game/data/BattleBuff.h"
#include "game/data/DataManager.h"

using Script::Data::DataManager;
using Script::Data::Config::BasicData;

namespace {

constexpr const char* kPet1Path = "lujing1";
constexpr const char* kPet2Path = "lujing2";
constexpr const char* kDroneHolder = "Line001";
constexpr const char* kRicochetChild = "dandaofantan";

// Resource list entries the cannon reads.
constexpr int kPierceAura = 11;
constexpr int kDoubleAura = 12;
constexpr int kChangeFlash = 13;
constexpr int kRicochet = 16;
constexpr int kPierceBullet = 12;
constexpr int kDoubleBullet = 13;
constexpr int kRicochetSound = 2;
constexpr int kWreckSound = 6;

constexpr float kMuzzleSeconds = 0.2f;
constexpr float kChangeFlashSeconds = 2.0f;
const engine::Vec3 kMuzzleOffset{0, 0, 0.2f};
const engine::Vec3 kGunOffset{0, 0.1f, 0};
constexpr float kRicochetReach = 12.0f;

bool SoundOn() { return DataManager::Instance().IsSoundOn(); }

// The equipped item's configuration and its damage at the level the player holds.
struct Equipped {
    const BasicData* config = nullptr;
    int damage = 0;
};

Equipped EquippedItem(int id) {
    const DataManager& dm = DataManager::Instance();
    Equipped e;
    if (id <= 0) return e;
    e.config = dm.GetItemConfig(id);
    if (!e.config) return e;
    const Script::Data::UserItem* held = dm.GetIUserItem(id);
    // An equipped item is always unlocked; a missing row counts as a fresh item.
    const int level = held ? std::max(1, held->itemLevel) : 1;
    e.damage = e.config->AttackAt(level);
    return e;
}

const engine::GameObject* TemplateAt(const GameResConfig::Templates& list, int index) {
    return GameResConfig::Entry(list, index).get();
}

}  // namespace

void BulletsGun::Awake() {
    Reset(false);
    ListenToFinger();
    energyDec = 4;
    energySpeed = 8;
    energyMax = 100;
}

// The finger comes through the battle's input seam, whichever way the player plays.
void BulletsGun::ListenToFinger() {
    engine::Ref<BulletsGun> self(this);
    BattleInput::Listen(BattleCommand::Press, self, [self] {
        if (self) self->OnPress();
    });
    BattleInput::Listen(BattleCommand::Release, self, [self] {
        if (self) self->OnRelease();
    });
}

void BulletsGun::Update() {
    CannonLinks& links = CannonLinks::Get();
    if (links.LaserGuideInProgress() || !isfiring || pausing) return;
    const float dt = engine::Time::deltaTime();

    if (!isEnergyOn) {
        energy = std::max(0.0f, energy - energyDec * dt);
        links.ShowLaserProgress(energy / energyMax);
    }

    TickDrones(dt);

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
        bullet->attackValue = factor * attackValue;
        bullet->startFire(bulletSpeed);
    }
    PlayView("fire");
    ShowEffect(user.gunNowId, transform(), kMuzzleOffset, kMuzzleSeconds);
}

void BulletsGun::StartOfBattle() {
    BulletCount = 0;
    pet1Cd = kPet1Cadence;
    pet2Cd = kPet2Cadence;
    hitCount = 0;
    lastHitTime = -std::numeric_limits<float>::max();
}

void BulletsGun::StartFiring() {
    fireCount = 0;
    isfiring = true;
    pausing = false;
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

void BulletsGun::ResetData(bool reloadGun) {
    const Script::Data::User& user = DataManager::Instance().User();
    const Equipped gun = EquippedItem(user.gunNowId);
    if (gun.config) {
        attackValue = static_cast<float>(gun.damage);
        if (gun.config->needEnergy > 0)
            energySpeed = energyMax * 8 / static_cast<float>(gun.config->needEnergy);
    }
    const auto res = CannonLinks::Get().Res();

    if (reloadGun) {
        if (canoonView) engine::Destroy(canoonView.get());
        canoonView = nullptr;
        if (res && gun.config) PlaceGun(*res);
        DestroyBulletsInFlight();
        if (gunId != user.gunNowId) {
            gunId = user.gunNowId;
            if (canoonView)
                ShowEffect(kChangeFlash, canoonView->transform(), kMuzzleOffset,
                           kChangeFlashSeconds);
        }
    }

    if (!isfiring) return;

    FreshBuffBattle();
    pets.clear();
    pet1Hurt = 0;
    pet2Hurt = 0;
    PlaceDrone(res.get(), {kPet1Path, user.pet1NowId, &pet1Hurt, &pet1Id});
    PlaceDrone(res.get(), {kPet2Path, user.pet2NowId, &pet2Hurt, &pet2Id});
}

void BulletsGun::PlaceGun(const GameResConfig& res) {
    const Equipped gun = EquippedItem(DataManager::Instance().User().gunNowId);
    const engine::GameObject* model = TemplateAt(res.cannoons, gun.config->mode);
    if (!model) return;
    engine::Transform* rig = transform()->parent() ? transform()->parent() : transform();
    engine::GameObject* view = engine::Instantiate(model, rig);
    view->transform()->setLocalPosition(kGunOffset);
    canoonView = view;
    PlayView("idle");
}

void BulletsGun::PlaceDrone(const GameResConfig* res, const DroneSlot& slot) {
    const Equipped drone = EquippedItem(slot.itemId);
    if (!drone.config) return;
    engine::Transform* rig = transform()->parent();
    engine::Transform* path = rig ? rig->Find(slot.path) : nullptr;
    if (!path) return;

    path->gameObject()->SetActive(true);
    if (auto* sound = path->gameObject()->GetComponent<engine::AudioSource>()) {
        if (SoundOn())
            sound->Play();
        else
            sound->Stop();
    }
    if (engine::Transform* holder = path->Find(kDroneHolder)) {
        for (engine::Transform* child : std::vector<engine::Transform*>(holder->children()))
            engine::Destroy(child->gameObject());
        if (res)
            if (const engine::GameObject* model = TemplateAt(res->cannoons, drone.config->mode))
                pets.emplace_back(engine::Instantiate(model, holder));
    }
    *slot.hurt = static_cast<float>(drone.damage);
    if (*slot.shownId != slot.itemId) {
        *slot.shownId = slot.itemId;
        ShowEffect(kChangeFlash, path, kMuzzleOffset, kChangeFlashSeconds);
    }
}

void BulletsGun::HideDronePaths() {
    engine::Transform* rig = transform()->parent();
    if (!rig) return;
    for (const char* name : {kPet1Path, kPet2Path})
        if (engine::Transform* path = rig->Find(name)) path->gameObject()->SetActive(false);
}

void BulletsGun::ResetAtkData() {
    const Script::Data::User& user = DataManager::Instance().User();
    const Equipped gun = EquippedItem(user.gunNowId);
    if (gun.config) attackValue = static_cast<float>(gun.damage);
    pet1Hurt = static_cast<float>(EquippedItem(user.pet1NowId).damage);
    pet2Hurt = static_cast<float>(EquippedItem(user.pet2NowId).damage);
}

void BulletsGun::FreshBuffBattle() {
    if (buffState) engine::Destroy(buffState.get());
    buffState = nullptr;
    if (!isfiring || !canoonView) return;
    const auto& buffs = DataManager::Instance().GameBuff;
    if (buffs.empty() || !buffs.front()) return;
    const int aura = buffs.front()->buffType == BUFF_TYPE::DoubleHit ? kDoubleAura : kPierceAura;
    buffState = ShowEffect(aura, canoonView->transform(), engine::Vec3(0), 0);
}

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

void BulletsGun::StartErrorAmin(engine::Vec3 pos) {
    if (pausing) return;
    CannonLinks::Get().changeTowerTimeState(true);
    pausing = true;
    Reset(false);
    StartCoroutine("Wreck", Wreck(pos));
}

engine::Routine BulletsGun::Wreck(engine::Vec3 pos) {
    CannonLinks& links = CannonLinks::Get();
    links.OperateLockInput(true);
    co_await engine::WaitForSeconds{0.05f};

    const auto res = CannonLinks::Get().Res();
    engine::AudioSource* source = SoundSource();
    auto play = [&](int index) {
        if (!SoundOn() || !res || index >= static_cast<int>(res->sounds.size())) return;
        source->Stop();
        source->clip = res->sounds[index];
        source->loop = false;
        source->Play();
    };
    play(kRicochetSound);
    engine::Ref<engine::GameObject> ricochet =
        ShowEffect(kRicochet, transform(), engine::Vec3(0), 0);
    if (engine::GameObject* fx = ricochet.get()) {
        // It stands where the bullet met the guard, turned along the line of fire.
        const engine::Vec3 from = transform()->position();
        const engine::Vec3 along = pos - from;
        fx->transform()->setPosition(pos);
        if (glm::length(along) > 1e-5f)
            fx->transform()->LookAt(from + kRicochetReach * glm::normalize(along));
        const Equipped gun = EquippedItem(DataManager::Instance().User().gunNowId);
        engine::Transform* holder = fx->transform()->Find(kRicochetChild);
        if (holder && res && gun.config)
            if (const engine::GameObject* look = TemplateAt(res->bulletSamples, gun.config->bullet))
                engine::Instantiate(look, holder);
    }
    co_await engine::WaitForSeconds{0.5f};

    if (DataManager::Instance().User().shakeOn == 1) engine::Application::Vibrate();
    if (engine::Camera* cam = engine::Camera::main())
        engine::TweenShakePosition(cam->transform(), 0.5f, 0.3f, 10, 45.0f, false, false);
    if (canoonView) canoonView->SetActive(false);
    play(kWreckSound);
    co_await engine::WaitForSeconds{1.0f};

    if (ricochet) engine::Destroy(ricochet.get());
    source->Stop();
    BattleRun::Fail(BattleRun::Failure::Wreck);
    links.finishGame(true);
    links.OperateLockInput(false);
    if (canoonView) canoonView->SetActive(true);
}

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
    if (seconds > 0) engine::ObjectPool::Release(go, seconds);
    return go;
}

engine::AudioSource* BulletsGun::SoundSource() {
    if (auto* source = GetComponent<engine::AudioSource>()) return source;
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;
    return source;
}

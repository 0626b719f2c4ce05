// The cannon's loadout: the equipped gun's model and damage, the drones on their paths beside
// it, and the chest buff's aura.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ObjectPool.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/CannonLinks.h"
#include "game/battle/EquippedItem.h"
#include "game/data/BattleBuff.h"
#include "game/data/DataManager.h"

using namespace cannon;
using Script::Data::DataManager;

namespace {

constexpr const char* kPet1Path = "lujing1";
constexpr const char* kPet2Path = "lujing2";
constexpr const char* kDroneHolder = "Line001";

// Resource list entries the loadout shows.
constexpr int kPierceAura = 11;
constexpr int kDoubleAura = 12;
constexpr int kChangeFlash = 13;

constexpr float kChangeFlashSeconds = 2.0f;
const engine::Vec3 kMuzzleOffset{0, 0, 0.2f};
const engine::Vec3 kGunOffset{0, 0.1f, 0};

}  // namespace

// Damage and charge speed are refreshed on each call. The gun's model is rebuilt only with
// reloadGun, and the aura and drones only while isfiring is set, so a call made outside firing
// leaves the drones as they were.
void BulletsGun::ResetData(bool reloadGun) {
    const Script::Data::User& user = DataManager::Instance().User();
    const Equipped gun = EquippedItem(user.gunNowId);
    if (gun.config) {
        attackValue = static_cast<float>(gun.damage);
        // A need of zero would divide by zero, so energySpeed then keeps its last value. With
        // energyMax at 100, a need of 100 gives a speed of 8 and a need of 200 gives 4: the
        // greater the need, the slower the charge.
        if (gun.config->needEnergy > 0)
            energySpeed = energyMax * 8 / static_cast<float>(gun.config->needEnergy);
    }
    const auto res = CannonLinks::Get().Res();

    if (reloadGun) {
        // The field is cleared at once because PlaceGun may return without making a new model, and
        // the code below tests canoonView.
        if (canoonView) engine::Destroy(canoonView.get());
        canoonView = nullptr;
        if (res && gun.config) PlaceGun(*res);
        DestroyBulletsInFlight();
        PrefillPools();
        // gunId remembers the gun last loaded here, so reloading the same gun shows no flash.
        if (gunId != user.gunNowId) {
            gunId = user.gunNowId;
            if (canoonView)
                ShowEffect(kChangeFlash, canoonView->transform(), kMuzzleOffset,
                           kChangeFlashSeconds);
        }
    }

    if (!isfiring) return;

    // This must follow the model's replacement, since the aura is hung on canoonView.
    FreshBuffBattle();
    pets.clear();
    // PlaceDrone returns early for an empty slot and leaves its damage untouched, so both values
    // are zeroed first. Otherwise a removed drone would keep its old damage.
    pet1Hurt = 0;
    pet2Hurt = 0;
    PlaceDrone(res.get(), {kPet1Path, user.pet1NowId, &pet1Hurt, &pet1Id});
    PlaceDrone(res.get(), {kPet2Path, user.pet2NowId, &pet2Hurt, &pet2Id});
}

// The caller must have checked that the equipped gun has a config, as it is read here without a
// test. The model hangs beside the cannon under its parent, or under the cannon itself when it has
// no parent.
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

// Fills one drone slot: wakes its path, swaps the model in the holder and writes the damage
// through the slot's pointers. Without a config, a rig or the path it changes nothing.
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
        // The loop runs over a copy of the list, so destroying children cannot disturb the
        // iteration.
        for (engine::Transform* child : std::vector<engine::Transform*>(holder->children()))
            engine::Destroy(child->gameObject());
        if (res)
            if (const engine::GameObject* model = TemplateAt(res->cannoons, drone.config->mode))
                pets.emplace_back(engine::Instantiate(model, holder));
    }
    *slot.hurt = static_cast<float>(drone.damage);
    // As with gunId, the flash appears only when the slot's drone differs from the one last shown.
    if (*slot.shownId != slot.itemId) {
        *slot.shownId = slot.itemId;
        ShowEffect(kChangeFlash, path, kMuzzleOffset, kChangeFlashSeconds);
    }
}

// PlaceDrone switches a path on again when its slot holds a drone.
void BulletsGun::HideDronePaths() {
    engine::Transform* rig = transform()->parent();
    if (!rig) return;
    for (const char* name : {kPet1Path, kPet2Path})
        if (engine::Transform* path = rig->Find(name)) path->gameObject()->SetActive(false);
}

// Refreshes the damage values alone, without touching models, auras or the charge speed. With no
// gun config the old attackValue stays.
void BulletsGun::ResetAtkData() {
    const Script::Data::User& user = DataManager::Instance().User();
    const Equipped gun = EquippedItem(user.gunNowId);
    if (gun.config) attackValue = static_cast<float>(gun.damage);
    pet1Hurt = static_cast<float>(EquippedItem(user.pet1NowId).damage);
    pet2Hurt = static_cast<float>(EquippedItem(user.pet2NowId).damage);
}

// One copy of each aura is enough because FreshBuffBattle releases the old one before it shows the
// next.
void BulletsGun::PrefillLoadoutEffects(const GameResConfig& res) const {
    for (const int aura : {kPierceAura, kDoubleAura})
        engine::ObjectPool::Prefill(TemplateAt(res.HitEffect, aura), 1);
    // The gun and both drones may be new at a battle's start, each with its flash.
    engine::ObjectPool::Prefill(TemplateAt(res.HitEffect, kChangeFlash), 3);
}

// Rebuilds the aura from the first entry of GameBuff, so that list must be up to date before the
// call. With no buff, no model or no firing, the old aura is just taken away.
void BulletsGun::FreshBuffBattle() {
    if (buffState) engine::ObjectPool::Release(buffState.get());
    buffState = nullptr;
    if (!isfiring || !canoonView) return;
    const auto& buffs = DataManager::Instance().GameBuff;
    if (buffs.empty() || !buffs.front()) return;
    const int aura = buffs.front()->buffType == BUFF_TYPE::DoubleHit ? kDoubleAura : kPierceAura;
    // Zero seconds keeps the aura until the next call here releases it.
    buffState = ShowEffect(aura, canoonView->transform(), engine::Vec3(0), 0);
}

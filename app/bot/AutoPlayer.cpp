#include "app/bot/AutoPlayer.h"

#include "app/bot/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/PlayerInput.h"
#include "engine/ui/Text.h"
#include "game/battle/BlockObject.h"
#include "game/battle/Bullets.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/framework/AccessPrefs.h"
#include "game/ui/PromoPaths.h"
#include "game/ui/UiController.h"
#include "game/ui/UiPaths.h"

namespace gapshot::bot {

using namespace UiPaths;
namespace {

namespace input = engine::input;

bool Interactable(const std::string& path) {
    engine::GameObject* go = input::FindObject(path);
    if (!go || !go->activeInHierarchy()) return false;
    auto* button = go->GetComponent<engine::Button>();
    return button && button->IsInteractable();
}

uint64_t Key(const engine::Object& o) {
    return (static_cast<uint64_t>(o.id().generation) << 32) | o.id().index;
}

// Half the block's extent along the ring's tangent at the block (its oriented box projected).
float HalfWidthAcross(engine::GameObject& block, const engine::Vec3& tangent) {
    if (auto* box = block.GetComponentInChildren<engine::BoxCollider>()) {
        const engine::Transform& t = *box->transform();
        const engine::Vec3 half = 0.5f * box->size * t.lossyScale();
        return std::abs(glm::dot(t.right(), tangent)) * half.x +
               std::abs(glm::dot(t.up(), tangent)) * half.y +
               std::abs(glm::dot(t.forward(), tangent)) * half.z;
    }
    if (auto* sphere = block.GetComponentInChildren<engine::SphereCollider>()) {
        const engine::Vec3 s = sphere->transform()->lossyScale();
        return sphere->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    }
    return 0.5f;
}

float ShotRadius(const BulletsGun& gun) {
    engine::GameObject* sample = gun.bulletSample.get();
    if (!sample) return 0.2f;
    if (auto* sphere = sample->GetComponentInChildren<engine::SphereCollider>(true))
        return sphere->radius * std::abs(sample->transform()->localScale().x);
    return 0.2f;
}

}  // namespace

void AutoPlayer::Reset() {
    Finger(false);
    tapping_ = false;
    reviveShown_ = false;
    rings_.clear();
}

void AutoPlayer::Finger(bool down) {
    if (down == fingerDown_) return;
    const bool done = down ? input::PressTouch() : input::ReleaseTouch();
    if (done || !down) fingerDown_ = down && done;
}

bool AutoPlayer::ClickOnce(const std::string& path, float cooldown) {
    if (clickCooldown_ > 0) return false;
    if (!input::Click(path)) return false;
    clickCooldown_ = cooldown;
    return true;
}

void AutoPlayer::BeforeFrame(float dt) {
    clickCooldown_ = std::max(0.0f, clickCooldown_ - dt);
    if (tapping_) {  // the second half of a tap on the home screen
        Finger(false);
        tapping_ = false;
        return;
    }
    if (HandleOverlays()) {
        Finger(false);
        return;
    }
    PlayBattle(dt);
}

// Everything that is not the battle itself: adverts, notices, the revive and finish panels and
// the home screen. True when one of them took this frame.
bool AutoPlayer::HandleOverlays() {
    if (Shows("AdOverlay")) {
        // An interstitial can be skipped; a rewarded video is watched to its end.
        const auto close = input::TextAt("AdOverlay/Video/Close");
        if (close && *close == "Skip") ClickOnce("AdOverlay/Video/Close", 0.2f);
        return true;
    }
    if (Shows(Full(kLockInput))) return true;
    if (Shows(PromoPaths::kRateCanvas)) {  // the rating prompt: no, thanks
        ClickOnce(PromoPaths::kRateClose, 0.5f);
        return true;
    }
    if (Shows(Full(kUnlockWeapon))) {
        ClickOnce(Full(kUnlockWeaponConfirm), 0.5f);
        return true;
    }
    if (Shows(Full(kOfflinePanel))) {
        ClickOnce(Full(kOfflineConfirm), 0.5f);
        return true;
    }
    if (Shows(Full(kUnlockGun))) {
        auto* notice = input::FindObject(Full(kUnlockGun));
        if (auto* button = notice->GetComponentInChildren<engine::Button>())
            ClickOnce(PathOf(*button->gameObject()), 0.5f);
        return true;
    }
    if (Shows(Full(kChestPopup))) {
        ClickOnce(Full(kChestPopupClose), 0.5f);
        return true;
    }
    // Panels the shopping may leave behind (a purchase that came up short opens the diamond
    // offer; a weapon panel whose close was covered by a tip): closed as a player would.
    for (const char* close : {kUpgradePopupClose, kWeaponPanelClose, kSettingPanelClose}) {
        const std::string path = Full(close);
        if (!Shows(path.substr(0, path.rfind('/')))) continue;
        if (ClickOnce(path, 0.5f))
            engine::Debug::LogWarning("bot: closed what was left open: " + path);
        return true;
    }
    if (Shows(Full(kRelivePanel))) {
        if (!reviveShown_) {
            reviveShown_ = true;
            ++counters_.reviveOffers;
            GameAllManager* manager = GameAllManager::Current();
            if (manager && manager->TowerTime() > 0) ++counters_.wrecks;
        }
        if (giveUp_) {
            ClickOnce(Full(kGiveUpButton), 0.5f);
        } else if (VideoReady() && ClickOnce(Full(kVideoReviveButton), 1.0f)) {
            ++counters_.revives;
        }
        return true;
    }
    reviveShown_ = false;
    if (Shows(Full(kFinishPanel))) {
        if (Interactable(Full(kFinishConfirm))) ClickOnce(Full(kFinishConfirm), 0.5f);
        return true;
    }
    UiController* ui = UiController::Current();
    if (Shows(Full(kStartPanel)) && ui && !ui->fireStart) {
        // A tap on the home screen starts the battle.
        Finger(false);
        if (input::PressTouch()) {
            fingerDown_ = true;
            tapping_ = true;
        }
        return true;
    }
    return false;
}

void AutoPlayer::PlayBattle(float dt) {
    GameAllManager* manager = GameAllManager::Current();
    BulletsGun* gun = manager ? manager->bullet.get() : nullptr;
    if (!gun || !gun->GetGameState() || gun->pausing) {
        Finger(false);
        return;
    }
    if (Interactable(Full(kLaserButton)) && Shows(Full(kLaserReady)))
        ClickOnce(Full(kLaserButton), 0.3f);
    const bool clear = ShotClear(dt);
    if (!clear) ++counters_.shotsHeld;
    if (AccessPrefs::IsOn(AccessPrefs::Option::HoldFree))
        TapTo(*gun, clear);
    else
        Finger(clear);
}

void AutoPlayer::TapTo(const BulletsGun& gun, bool firing) {
    // The lift of the last tap and the next tap go in the same input phase, in that order, so
    // the bot can switch on every frame as a held finger would.
    if (fingerDown_) Finger(false);
    if (gun.pressing == firing) return;
    if (input::PressTouch()) {
        fingerDown_ = true;
        ++counters_.taps;
    }
}

RingView AutoPlayer::ObserveRing(BlockObject& ring, float dt) {
    RingView view;
    const engine::Transform& t = *ring.transform();
    view.centre = t.position();
    const engine::Vec3 axis = t.right();
    const float angle = std::atan2(axis.z, axis.x) * 57.29577951308232f;
    RingMotion& motion = rings_[Key(ring)];
    if (motion.seen && dt > 0) {
        const float omega = WrapDegrees(angle - motion.angle) / dt;
        view.omega = omega;
        view.alpha = std::clamp((omega - motion.omega) / dt, -400.0f, 400.0f);
        motion.omega = omega;
        motion.omegaMax = std::max(motion.omegaMax, std::abs(omega));
        view.omegaMax = motion.omegaMax;
    }
    motion.angle = angle;
    motion.seen = true;
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject* block = t.GetChild(i)->gameObject();
        if (!block->activeInHierarchy()) continue;
        const engine::Vec3 p = block->transform()->position();
        engine::Vec3 radial{p.x - view.centre.x, 0, p.z - view.centre.z};
        if (glm::length(radial) < 1e-4f) continue;
        radial = glm::normalize(radial);
        const engine::Vec3 tangent{-radial.z, 0, radial.x};
        view.blocks.push_back({p, HalfWidthAcross(*block, tangent)});
    }
    return view;
}

bool AutoPlayer::ShotClear(float dt) {
    GameAllManager* manager = GameAllManager::Current();
    BulletsGun* gun = manager->bullet.get();
    TowerBuilder* tower = manager->CurrentTower();
    if (!tower) return true;
    std::vector<RingView> rings;
    for (BlockObject* ring :
         {tower->outBlock.get(), tower->midBlock.get(), tower->innerBlock.get()})
        if (ring && ring->gameObject()->activeInHierarchy())
            rings.push_back(ObserveRing(*ring, dt));
    ShotView shot;
    const engine::Transform& muzzle = *gun->transform();
    shot.origin = muzzle.position();
    shot.direction = glm::normalize(muzzle.forward());
    shot.speed = std::max(0.1f, gun->bulletSpeed);
    shot.radius = ShotRadius(*gun);
    shot.launchDelay = dt;
    // When the bullets already flying, and this one, may break the floor in front, this shot
    // could find it gone and fly on to the far side of the rings.
    if (const TowerFloorData* bottom = tower->BottomPiece()) {
        const int flying =
            static_cast<int>(gun->gameObject()->GetComponentsInChildren<Bullets>().size());
        shot.throughTower =
            bottom->healthValue <= gun->attackValue * 2 * static_cast<float>(flying + 1);
    }
    return ShotIsClear(shot, rings, kMargin);
}

}  // namespace gapshot::bot

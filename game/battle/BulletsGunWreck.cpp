// The cannon's wreck when a bullet meets a guard: the ricochet where they met, the shake and
// the wreck sound, then the lost level.
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/routine/Waits.h"
#include "game/battle/BattleRun.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/CameraShake.h"
#include "game/battle/CannonLinks.h"
#include "game/battle/EquippedItem.h"
#include "game/battle/LastSeconds.h"
#include "game/data/DataManager.h"

using namespace cannon;
using Script::Data::DataManager;

namespace {

constexpr const char* kRicochetChild = "dandaofantan";
constexpr int kRicochet = 16;
constexpr int kRicochetSound = 2;
constexpr int kWreckSound = 6;
constexpr float kRicochetReach = 12.0f;

}  // namespace

// While pausing is set further calls are ignored, so a second bullet meeting a guard cannot start
// another wreck on top of the first.
void BulletsGun::StartErrorAmin(engine::Vec3 pos) {
    if (pausing) return;
    LastSeconds::Impact(pos);
    CannonLinks::Get().changeTowerTimeState(true);
    pausing = true;
    Reset(false);
    StartCoroutine("Wreck", Wreck(pos));
}

// Runs for about 1.55 seconds: 0.05 before the ricochet, 0.5 until the shake and 1.0 until the
// level is lost. Input stays locked from the first step until finishGame has been called.
engine::Routine BulletsGun::Wreck(engine::Vec3 pos) {
    CannonLinks& links = CannonLinks::Get();
    links.OperateLockInput(true);
    co_await engine::WaitForSeconds{0.05f};

    const auto res = CannonLinks::Get().Res();
    engine::AudioSource* source = SoundSource();
    // Both sounds share one source, so each call cuts off the clip before it. With sound off, no
    // resources or too short a list, the call is skipped.
    auto play = [&](int index) {
        if (!SoundOn() || !res || index >= static_cast<int>(res->sounds.size())) return;
        source->Stop();
        source->clip = res->sounds[index];
        source->loop = false;
        source->Play();
    };
    play(kRicochetSound);
    // Held through a Ref because the effect has to be tested again after the waits.
    engine::Ref<engine::GameObject> ricochet =
        ShowEffect(kRicochet, transform(), engine::Vec3(0), 0);
    if (engine::GameObject* fx = ricochet.get()) {
        // It stands where the bullet met the guard, turned along the line of fire.
        const engine::Vec3 from = transform()->position();
        const engine::Vec3 along = pos - from;
        fx->transform()->setPosition(pos);
        // A zero length cannot be normalized, so the turn is skipped when the hit is at the cannon
        // itself. The target is measured from the cannon: with the cannon at the origin and a hit
        // at (0, 0, 9), the effect looks at (0, 0, 12).
        if (glm::length(along) > 1e-5f)
            fx->transform()->LookAt(from + kRicochetReach * glm::normalize(along));
        const Equipped gun = EquippedItem(DataManager::Instance().User().gunNowId);
        engine::Transform* holder = fx->transform()->Find(kRicochetChild);
        // The ricochet carries the look of the equipped gun's own bullet.
        if (holder && res && gun.config)
            if (const engine::GameObject* look = TemplateAt(res->bulletSamples, gun.config->bullet))
                engine::Instantiate(look, holder);
    }
    co_await engine::WaitForSeconds{0.5f};

    if (DataManager::Instance().User().shakeOn == 1) engine::Application::Vibrate();
    CameraShake::ShakeMain(0.5f, 0.3f, 10, 45.0f, false);
    // The model is hidden rather than destroyed, so that it can be shown again at the end.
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

// An existing source keeps its own settings; only one added here is set to full spatial blend and
// no play on awake.
engine::AudioSource* BulletsGun::SoundSource() {
    if (auto* source = GetComponent<engine::AudioSource>()) return source;
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;
    return source;
}

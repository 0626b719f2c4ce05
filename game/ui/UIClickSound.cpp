/*
 * Start finds the button and audio source once; each click then checks the sound setting, fetches
 * clip 13 and plays it, or stays silent if a piece is missing.
 */
#include "game/ui/UIClickSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/ui/UiController.h"

namespace {
constexpr int kClickSound = 13;
}  // namespace

void UIClickSound::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // The parent search comes first; the battle's controller serves buttons outside the
    // controller's hierarchy.
    UiController* ui = GetComponentInParent<UiController>();
    if (!ui) ui = UiController::Current();
    if (ui) soundPlayer = ui->GetComponent<engine::AudioSource>();
    button->onClick.AddListener(engine::Ref<engine::Object>(this), [this] { playClickSound(); });
}

void UIClickSound::playClickSound() {
    if (!Script::Data::DataManager::Instance().IsSoundOn()) return;
    engine::AudioSource* source = soundPlayer.get();
    GameAllManager* battle = BattleReach::Manager();
    if (!source || !battle || !battle->res) return;
    auto clip = GameResConfig::Entry(battle->res->sounds, kClickSound);
    if (!clip) return;
    source->clip = std::move(clip);
    // Other sounds may use this source, so looping is set on each play.
    source->loop = false;
    source->Play();
}

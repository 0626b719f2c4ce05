/*
 * Runs one guide at a time, with guideId and guideState as the progress that the other methods
 * test and guideUI as the overlay showing it. A guide enters through GuideStart, from the home
 * screen or from a ready laser, moves on with GuideNext and leaves through GuideDone. The laser
 * guide also holds the battle's rings and clock between OnLaserReady and OnLaserFired.
 */
#include "game/battle/GuideManager.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GameGuide.h"
#include "game/data/DataManager.h"

using Script::Data::DataManager;

namespace {

constexpr const char* kOverlay = "Prefabs/guidePanel";
// The interface root: the overlay goes on top of every panel.
constexpr const char* kInterfaceRoot = "Canvas";
constexpr int kRingsTurning = 1;

// Without a battle manager the level is 0, which matches no guide, as their ids begin at 1.
int PlayedLevel() {
    GameAllManager* manager = GameAllManager::Current();
    return manager ? manager->gameLevel : 0;
}

}  // namespace

GuideManager& GuideManager::Instance() { return engine::StateResetWithEngine<GuideManager>(); }

void GuideManager::GuideStart(int id) {
    if (guideId > 0) return;
    guideId = id;
    guideState = 1;
    auto& data = DataManager::Instance();
    // Saved before the overlay is looked up, so a guide whose overlay cannot be shown still counts
    // as done and is not offered again.
    data.User().guideStep = id;
    data.UpdateUser();
    const auto overlay = engine::Resources::Load<engine::GameObject>(kOverlay);
    engine::GameObject* root = engine::GameObject::Find(kInterfaceRoot);
    if (!overlay || !root) {
        engine::Debug::LogWarning("GuideManager: no tutorial overlay to show guide " +
                                  std::to_string(id));
        return;
    }
    engine::GameObject* copy = engine::Instantiate(overlay.get(), root->transform());
    copy->SetActive(true);
    GameGuide* ui = copy->GetComponent<GameGuide>();
    if (!ui) ui = copy->AddComponent<GameGuide>();
    guideUI = engine::Ref<GameGuide>(ui);
    ui->ShowNext();
}

void GuideManager::GuideNext() {
    if (guideId <= 0) return;
    auto it = guides.find(guideId);
    // An id absent from the map counts as a single step. Guide 3 has two: the first call moves
    // guideState from 1 to 2, the second finds 2 >= 2 and ends the guide.
    const int steps = it == guides.end() ? 1 : it->second;
    if (guideState >= steps) {
        GuideDone();
        return;
    }
    ++guideState;
    if (GameGuide* ui = guideUI.get()) ui->ShowNext();
}

void GuideManager::GuideDone() {
    // The progress is cleared before the overlay is told, so anything it asks of the manager from
    // there on finds no guide running.
    guideId = 0;
    guideState = 0;
    if (GameGuide* ui = guideUI.get()) ui->GuideDone();
    guideUI = nullptr;
}

bool GuideManager::CheckGuideDone(int gid) const {
    // guideStep is a high-water mark: a saved 3 means guides 1, 2 and 3 are all done.
    return DataManager::Instance().User().guideStep >= gid;
}

bool GuideManager::CheckCouldGuideStart(int gid) const {
    // Replaying level 2 with chapter at 5 starts nothing, because the played level and the chapter
    // must both equal the guide's id.
    return !CheckGuideDone(gid) && PlayedLevel() == gid &&
           DataManager::Instance().User().chapter == gid;
}

void GuideManager::StartHomeGuide() {
    for (int gid = 1; gid <= 3; ++gid) {
        if (!CheckCouldGuideStart(gid)) continue;
        GuideStart(gid);
        return;
    }
}

void GuideManager::OnBattleStart() {
    if (guideId == 1)
        GuideNext();
    else if (guideId == 2 || guideId == 3)
        GuideDone();
}

void GuideManager::OnLaserReady() {
    if (!CheckCouldGuideStart(kLaserGuide)) return;
    if (GameAllManager* manager = GameAllManager::Current()) {
        manager->StopRotateBlocks = kRingsTurning;
        manager->changeTowerTimeState(true);
    }
    GuideStart(kLaserGuide);
}

bool GuideManager::LaserMayFire() const {
    const GameAllManager* manager = GameAllManager::Current();
    // The shot is held back only while StopRotateBlocks still has the value OnLaserReady gave it;
    // any other value lets it go.
    return !(guideId == kLaserGuide && manager && manager->StopRotateBlocks == kRingsTurning);
}

void GuideManager::OnLaserFired() {
    if (guideId != kLaserGuide) return;
    if (GameAllManager* manager = GameAllManager::Current()) {
        manager->StopRotateBlocks = 0;
        manager->changeTowerTimeState(false);
    }
    GuideNext();
}

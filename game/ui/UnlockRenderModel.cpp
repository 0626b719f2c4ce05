/*
 * Builds the turning model of one item under a holder and switches on the camera that films it.
 * CreateModel replaces the model of the previous call, and Clear removes it and turns the camera
 * off. Awake must have found the camera and holder first.
 */
#include "game/ui/UnlockRenderModel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/PanelParts.h"
#include "game/ui/ModelSpin.h"

// The item last passed to CreateModel, or -1 after Clear. It is set even when no model was found.
int UnlockRenderModel::currentId = -1;

namespace {
const engine::Vec3 kModelTurn{0, -140, 0};
}

void UnlockRenderModel::Awake() {
    static bool resetRegistered = false;
    // The static id outlives any one component, so an engine reset has to restore it; the flag
    // keeps a second Awake from registering the hook again.
    if (!resetRegistered) {
        resetRegistered = true;
        engine::OnReset([] { currentId = -1; });
    }
    cameraGo = PanelParts::Child(this, "camera");
    modelParent = PanelParts::Child(this, "model");
}

const engine::GameObject* UnlockRenderModel::ModelTemplate(int id) {
    const auto* item = Script::Data::DataManager::Instance().GetItemConfig(id);
    GameAllManager* manager = BattleReach::Manager();
    if (!item || !manager || !manager->res) return nullptr;
    return GameResConfig::Entry(manager->res->cannoons, item->shopModel).get();
}

void UnlockRenderModel::CreateModel(int id) {
    // At most one model exists at a time, so the earlier copy goes before the lookup, even if that
    // lookup then fails.
    if (modelGo) engine::Destroy(modelGo.get());
    modelGo = nullptr;
    const engine::GameObject* model = ModelTemplate(id);
    if (!model || !modelParent) {
        engine::Debug::LogWarning("UnlockRenderModel: no model for item " + std::to_string(id));
    } else {
        engine::GameObject* copy = engine::Instantiate(model, modelParent->transform());
        copy->transform()->setLocalPosition(engine::Vec3(0));
        copy->transform()->setLocalEulerAngles(kModelTurn);
        copy->AddComponent<ModelSpin>();
        copy->SetActive(true);
        modelGo = copy;
    }
    currentId = id;
    PanelParts::SetShown(cameraGo, true);
}

void UnlockRenderModel::Clear() {
    if (modelGo) engine::Destroy(modelGo.get());
    modelGo = nullptr;
    currentId = -1;
    PanelParts::SetShown(cameraGo, false);
}

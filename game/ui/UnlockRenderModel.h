#pragma once
// The camera and model holder that render an unlocked item into its notice.
#include "engine/core/GameObject.h"

class UnlockRenderModel : public engine::ComponentOf<UnlockRenderModel> {
  public:
    static int currentId;

    engine::Ref<engine::GameObject> cameraGo;
    engine::Ref<engine::GameObject> modelParent;
    engine::Ref<engine::GameObject> modelGo;

    void Awake() override;

    void CreateModel(int id);
    void Clear();

    // The model template the notice shows for an item: the battle's model list entry at the
    // item's shopModel; null when any piece is missing.
    static const engine::GameObject* ModelTemplate(int id);
};

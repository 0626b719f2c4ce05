#pragma once
// The notice that shows a newly unlocked item as a turning model with its name; its callback
// runs once when the notice is hidden by any means.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/UnlockRenderModel.h"

class UnlockWeapon : public engine::ComponentOf<UnlockWeapon> {
  public:
    static UnlockWeapon* Instance();

    int id = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show(int id, std::function<void()> callback);
    void OnConfirmClick();

  private:
    void OnShown();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<UnlockRenderModel> unlockRenderModel;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Button> confirmButton;
    std::function<void()> callback;
};

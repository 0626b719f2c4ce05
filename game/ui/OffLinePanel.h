#pragma once
// At start-up, pays diamonds for the time since the game was last closed (doubled for a video);
// records the time of leaving when the game scene closes.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class OffLinePanel : public engine::ComponentOf<OffLinePanel> {
  public:
    static constexpr const char* prevOffLineLocal = "PrevOffLine";
    int coin = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowOffLine();
    void ExitGame();
    // The preferences were emptied on purpose (the settings panel's clearing): this run's
    // ExitGame stores nothing.
    static void ForgetLeaving();
    void OnRewardVideoCallback();
    void OnConfirmClick();
    void OnConfirm2Click();
    void OnRewardVideoState(bool ready);

    // The reward for `elapsedSeconds` away with the offline table's entry 1.
    static int RewardFor(long long elapsedSeconds);

  private:
    // Pays `diamonds` once through the interface controller (the record itself without one).
    void Pay(int diamonds);

    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> confirm2Button;
};

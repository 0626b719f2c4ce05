#pragma once
// The HUD's chest: the one-minute chest timer, the chest button with its 15 s countdown, the
// prize draw and the countdowns of the running chest buff.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/BattleBuff.h"

class ChestMgr : public engine::ComponentOf<ChestMgr> {
  public:
    static ChestMgr* Instance();

    engine::Ref<engine::Button> chestBtn;
    engine::Ref<engine::GameObject> chestEffectGo;
    engine::Ref<engine::GameObject> throughBuffGo;
    engine::Ref<engine::Image> throughBuffImage;
    engine::Ref<engine::Text> throughBuffText;
    engine::Ref<engine::GameObject> doubleDamageBuffGo;
    engine::Ref<engine::Image> doubleDamageBuffImage;
    engine::Ref<engine::Text> doubleDamageBuffText;
    float timeInterval = 60;
    bool showChestTimerActive = false;
    float throughBuffTimer = 0;
    float doubleDamageBuffTimer = 0;
    float throughBuffTime = 25;
    float doubleDamageBuffTime = 25;
    std::shared_ptr<BattleBuff> battleBuff;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void StartTimer();
    void OnTimerCallback();
    void SetChestActive(bool active);
    void OnChestClick();
    void OnBuffStart(std::shared_ptr<BattleBuff> battleBuff);
    void OnBuffEnd();
    void OnShowTooLongClose();
    void EndGame();

    // The prize of a chest draw in 0-99 (ChestPrizes): double damage for 0-39, shield-through
    // for 40-89, none (the diamond prize) for 90-99.
    static std::shared_ptr<BattleBuff> PrizeOfDraw(int draw);

  private:
    // The pending chest timer: the battle manager's when there is one, else a routine here.
    struct PendingTimer {
        engine::RoutineHandle handle;
        bool own = false;
    };

    void CancelTimer();
    bool ChestShown() const;
    engine::Routine CountDown();
    engine::Routine OwnTimer(float seconds);
    void TickBuff(float& timer, float fullTime, engine::Image* mask, engine::Text* text,
                  BUFF_TYPE type);
    void ShowBuffIndicators(bool through, bool doubleDamage);

    PendingTimer pending_;
    // The buff whose countdown runs. Kept apart from battleBuff, which a new chest overwrites
    // with its draw while a buff may still be running.
    std::shared_ptr<BattleBuff> running_;
    engine::Ref<engine::Text> chestBtnText_;
};

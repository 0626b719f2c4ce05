/*
 * Ends a run or carries it on after a failure. gameFail either gives up at once or opens the
 * revive panel, where ReliveCountdown holds back the give-up button for a few seconds. A diamond
 * revive goes straight to resumeBattle, a video revive gets there once the reward is reported, and
 * giving up records the loss and resets the battle. A won level goes through gameFinish instead.
 * The countdown's handle is kept in ui.reliveCd, which must be stopped before another countdown
 * starts.
 */
#include "game/ui/RevivePanel.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/MessageBox.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleRun.h"
#include "game/battle/ChestMgr.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/CommonUtils.h"
#include "game/framework/EventMgr.h"
#include "game/framework/LanguageMgr.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/ControllerParts.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/ShopHooks.h"
#include "game/ui/TipMgr.h"
#include "game/ui/UiController.h"
#include "game/ui/WreckWatch.h"

using engine::GameObject;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Quorl_Framework::LanguageMgr;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;
using Script::Utils::REWARD_TYPE;
using namespace controller_parts;

namespace {

constexpr float kReliveWait = 5;
constexpr int kReviveDiamonds = 5;
constexpr const char* kNotEnoughDiamonds = "Not enough diamonds";

}  // namespace

void RevivePanel::EndGame(UiController& ui) {
    Show(ui.chestPopup, false);
    if (ChestMgr* chest = ChestMgr::Instance()) chest->EndGame();
}

// With isFinish set, no revive is offered and the run is closed as lost. Otherwise the tower's
// timer stops before the panel opens, and the failure's cause is shown along with it.
void RevivePanel::gameFail(UiController& ui, bool isFinish) {
    if (isFinish) {
        onGiveUpBtn(ui);
        return;
    }
    ui.StopTowerTime();
    Show(ui.relivePanel, true);
    // A new time-out gets a fresh countdown of its own.
    if (ui.reliveCd.isRunning()) ui.StopCoroutine(ui.reliveCd);
    ui.reliveCd = ui.StartCoroutine(ReliveCountdown(ui));
    WreckWatch::ShowCause(ui, BattleRun::LastFailure());
    GameAllManager* battle = Battle();
    FlurryTools::Instance().AdvPageShow(FlurryTools::RESURRECTION,
                                        battle && battle->RewardVideoIsReady(), false);
}

void RevivePanel::RestartCountdown(UiController& ui) {
    // Two countdowns running together would both write the progress bar, and the older one would
    // reveal the give-up button too early.
    if (ui.reliveCd.isRunning()) ui.StopCoroutine(ui.reliveCd);
    ui.reliveCd = ui.StartCoroutine(ReliveCountdown(ui));
}

// Each run starts from a full bar with the video button shown and the give-up button hidden, so a
// restart also undoes what a finished countdown left on the panel.
engine::Routine RevivePanel::ReliveCountdown(UiController& ui) {
    GameAllManager* battle = Battle();
    OnRewardVideoState(ui, battle && battle->RewardVideoIsReady());
    Show(ui.reliveGiveUp_, false);
    Show(ui.reliveVideo_, true);
    if (auto* bar = ui.reliveProgress_.get()) bar->setFillAmount(1);
    float t = 0;
    while (t < kReliveWait) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        // The bar is looked up again after every wait, since it may be gone by the next frame. Two
        // seconds into the wait of 5, the fill is 1 - 2 / 5 = 0.6.
        if (auto* bar = ui.reliveProgress_.get()) bar->setFillAmount(1 - t / kReliveWait);
    }
    Show(ui.reliveGiveUp_, true);
    // The handle is cleared as the routine ends, so later checks of ui.reliveCd do not refer to a
    // finished countdown.
    ui.reliveCd = {};
}

void RevivePanel::OnRewardVideoState(UiController& ui, bool ready) {
    engine::Image* button = ui.reliveVideo_.get();
    if (!button) return;
    const GameObject* go = button->gameObject();
    // When no sprite is found for the state, the button keeps the one it has; the caption is still
    // updated.
    if (auto sprite = SpriteOf(go, ready ? "ready_icon" : "unready_icon")) button->sprite = sprite;
    SetText(ChildComponent<engine::Text>(go, "text"),
            LanguageMgr::GetText(ready ? "resurrection_gift10s" : "come_back_later"));
}

// Showing needs both the battle and the video manager to report a video as ready. If only the
// manager has none, it is told to load one for a later tap, and the player gets the "come back
// later" tip.
void RevivePanel::onAdsReliveBtn() {
    if (Script::Utils::CommonUtils::NetworkError()) {
        engine::MessageBox::Show(LanguageMgr::GetText("tips"), LanguageMgr::GetText("try_again"));
        return;
    }
    GameAllManager* battle = Battle();
    if (battle && battle->RewardVideoIsReady()) {
        FlurryTools::Instance().AdvShowClick(FlurryTools::RESURRECTION, false);
        auto& videos = Script::Utils::ShowRewardedVideoManager2::Instance();
        if (videos.RewardVideoIsReady()) {
            videos.ShowAdVideo(REWARD_TYPE::RELIVE);
            return;
        }
        videos.LoadRewardVideo();
    }
    TipMgr::Instance().ShowTip(LanguageMgr::GetText("come_back_later"));
}

void RevivePanel::resumeBattle(UiController& ui) {
    if (GameAllManager* battle = Battle()) battle->ReliveGame();
    Show(ui.relivePanel, false);
}

// Exactly 5 diamonds are enough. The price is taken and the record updated before the battle
// resumes; a refused purchase leaves the panel and the balance as they were.
void RevivePanel::onBuyReliveBtn(UiController& ui) {
    auto& player = Player();
    if (player.diamaond < kReviveDiamonds) {
        TipMgr::Instance().ShowTip(kNotEnoughDiamonds);
        return;
    }
    player.diamaond -= kReviveDiamonds;
    FlurryTools::Instance().FlurryLogEvent(FlurryTools::Diamond_cost, FlurryTools::KEY_cost,
                                           kReviveDiamonds);
    FlurryTools::Instance().FlurryLogEvent(FlurryTools::Diamond_resurrection);
    DataManager::Instance().UpdateUser();
    ui.updateDiamond();
    resumeBattle(ui);
}

// The loss is recorded first, because the time played is read from the battle before ResetGame
// runs. The chest and the revive panel are put away before ui.onRetryBtn takes over.
void RevivePanel::onGiveUpBtn(UiController& ui) {
    if (GameAllManager* battle = Battle())
        BattleRun::Finish(BattleRun::End::Lost, battle->LevelSecondsSoFar());
    EndGame(ui);
    Show(ui.relivePanel, false);
    if (GameAllManager* battle = Battle()) battle->ResetGame();
    ui.onRetryBtn();
}

void RevivePanel::gameFinish(UiController& ui, int _level, int _oldStar, int _curTime,
                             int _oldMinTime) {
    BattleRun::Finish(BattleRun::End::Won, _curTime);
    GameAllManager* battle = Battle();
    // Read once, so the button's look and the reported availability agree.
    const bool ready = battle && battle->RewardVideoIsReady();
    OnRewardVideoState(ui, ready);
    ui.fireStart = false;
    FlurryTools::Instance().AdvPageShow(FlurryTools::DOUBLE_REWARD, ready, false);
    if (FinishPanel* panel = ui.finishPanel.get()) {
        panel->gameObject()->SetActive(true);
        panel->SetValue(_level, _oldStar, _curTime, _oldMinTime);
    }
    EventMgr::Dispatch(EventType::RefreshStar);
    ShopHooks::AddUnlockUavItemReddot(_level);
}

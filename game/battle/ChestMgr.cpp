/*
 * Offers a chest at intervals during a battle and runs the buff won from it. StartTimer waits,
 * OnTimerCallback shows the button, and CountDown either withdraws it and starts the wait again or
 * is stopped by a click, which draws a prize for the popup. The buff begins separately in
 * OnBuffStart, is drained by Update while the cannon shoots, and finishes in OnBuffEnd. The
 * offered prize is battleBuff, while running_ is the buff in force.
 */
#include "game/battle/ChestMgr.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BattleView.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/ChestPrizes.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/PanelParts.h"
#include "game/framework/SceneInstance.h"

using Script::Data::DataManager;

namespace {

constexpr int kCountDownSeconds = 15;
// The countdown is started and stopped by this name, so both sides must use the same one.
constexpr const char* kCountDownRoutine = "ChestCountDown";

std::string Seconds(float value) { return fmt::format("{:.0f}s", std::max(value, 0.0f)); }

}  // namespace

ChestMgr* ChestMgr::Instance() { return Quorl_Framework::SceneInstance<ChestMgr>::Get(); }

void ChestMgr::Awake() {
    Quorl_Framework::SceneInstance<ChestMgr>::Take(this);
    chestBtn = PanelParts::Part<engine::Button>(this, "chestBtn");
    chestEffectGo = PanelParts::Child(this, "chestEffect");
    throughBuffGo = PanelParts::Child(this, "throughBuff");
    throughBuffImage = PanelParts::Part<engine::Image>(this, "throughBuff/mask");
    throughBuffText = PanelParts::Part<engine::Text>(this, "throughBuff/time");
    doubleDamageBuffGo = PanelParts::Child(this, "doubleDamageBuff");
    doubleDamageBuffImage = PanelParts::Part<engine::Image>(this, "doubleDamageBuff/mask");
    doubleDamageBuffText = PanelParts::Part<engine::Text>(this, "doubleDamageBuff/time");
    if (chestBtn)
        chestBtnText_ = chestBtn->gameObject()->GetComponentInChildren<engine::Text>(true);
    PanelParts::OnClick(chestBtn, this, [this] { OnChestClick(); });
}

// If a buff is still in running_, the zeroed timers make the next tick in Update end it.
void ChestMgr::OnEnable() {
    ShowBuffIndicators(false, false);
    if (throughBuffImage) throughBuffImage->setFillAmount(1);
    if (doubleDamageBuffImage) doubleDamageBuffImage->setFillAmount(1);
    throughBuffTimer = 0;
    doubleDamageBuffTimer = 0;
}

void ChestMgr::OnDestroy() {
    CancelTimer();
    Quorl_Framework::SceneInstance<ChestMgr>::Release(this);
}

// Cancels the earlier wait first, so at most one is pending.
void ChestMgr::StartTimer() {
    CancelTimer();
    engine::Debug::LogWarning("宝箱计时开始");
    engine::Ref<ChestMgr> self(this);
    // The callback may be held by the manager, so it keeps a Ref and does nothing if the chest is
    // gone when the time is up.
    auto due = [self] {
        if (ChestMgr* chest = self.get()) chest->OnTimerCallback();
    };
    if (GameAllManager* manager = BattleReach::Manager()) {
        pending_ = {manager->StartTimer(timeInterval, due), false};
    } else if (gameObject()->activeInHierarchy()) {
        // Without a battle manager the chest keeps its own time.
        pending_ = {StartCoroutine(OwnTimer(timeInterval)), true};
    }
}

engine::Routine ChestMgr::OwnTimer(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    OnTimerCallback();
}

// The handle must go back to whoever runs the wait, the chest itself or the manager, which is what
// the own flag records. If the manager has gone, the handle is simply forgotten.
void ChestMgr::CancelTimer() {
    if (!pending_.handle) return;
    if (pending_.own) {
        StopCoroutine(pending_.handle);
    } else if (GameAllManager* manager = BattleReach::Manager()) {
        manager->StopTimer(pending_.handle);
    }
    pending_ = {};
}

void ChestMgr::OnTimerCallback() {
    engine::Debug::LogWarning("宝箱计时结束");
    // The wait is over, so its handle is dropped before anything can try to cancel it.
    pending_ = {};
    showChestTimerActive = true;
    SetChestActive(true);
    if (gameObject()->activeInHierarchy()) StartCoroutine(kCountDownRoutine, CountDown());
}

// Hiding always works, but showing needs a rewarded video that is ready; otherwise the button
// stays as it was.
void ChestMgr::SetChestActive(bool active) {
    if (!active) {
        PanelParts::SetShown(chestEffectGo, false);
        if (chestBtn) chestBtn->gameObject()->SetActive(false);
        return;
    }
    if (!Script::Utils::ShowRewardedVideoManager2::Instance().RewardVideoIsReady()) return;
    Script::Utils::AdsSeams::analytics()->FlurryLogEvent(Script::Utils::FlurryTools::PLAY_BOX_bg);
    PanelParts::SetShown(chestEffectGo, true);
    if (chestBtn) chestBtn->gameObject()->SetActive(true);
}

bool ChestMgr::ChestShown() const {
    return chestBtn && chestBtn->gameObject()->activeInHierarchy();
}

// Shows 15S down to 0S, sixteen labels over fifteen one-second waits, with no wait after the last.
// It ends quietly, without a new wait, as soon as the button is no longer shown.
engine::Routine ChestMgr::CountDown() {
    for (int left = kCountDownSeconds; left >= 0; --left) {
        if (!ChestShown()) co_return;
        if (chestBtnText_) chestBtnText_->text = fmt::format("{}S", left);
        if (left > 0) co_await engine::WaitForSeconds{1};
    }
    // Nobody took it: withdraw it and wait for the next one.
    showChestTimerActive = false;
    SetChestActive(false);
    StartTimer();
}

// Returns a fresh copy of the table's buff, so the battle never holds the table's own entry. Null
// stands for the diamond prize.
std::shared_ptr<BattleBuff> ChestMgr::PrizeOfDraw(int draw) {
    const auto& prize = ChestPrizes::Table()[static_cast<size_t>(ChestPrizes::RowOfDraw(draw))];
    return prize.buff ? std::make_shared<BattleBuff>(*prize.buff) : nullptr;
}

void ChestMgr::OnChestClick() {
    showChestTimerActive = false;
    // Stopped before the prize is drawn, so the countdown cannot withdraw the chest and restart
    // the wait behind the popup.
    StopCoroutine(kCountDownRoutine);
    SetChestActive(false);
    const int draw = ChestPrizes::Draw();
    // This is only the offer; the buff does not run until OnBuffStart is called with it.
    battleBuff = PrizeOfDraw(draw);
    const char* prize = !battleBuff                                    ? "diamonds"
                        : battleBuff->buffType == BUFF_TYPE::DoubleHit ? "double damage"
                                                                       : "shield piercing";
    engine::Debug::Log(fmt::format("chest prize: {} (draw {} of 100)", prize, draw));
    if (BattleView* ui = BattleReach::View()) ui->SetChestPopupState(battleBuff);
}

// A null buff ends the running one and starts nothing.
void ChestMgr::OnBuffStart(std::shared_ptr<BattleBuff> buff) {
    // One buff at a time: a new one ends the one still running, which would otherwise stay in
    // the battle's buffs with nothing left to end it.
    if (running_) OnBuffEnd();
    battleBuff = std::move(buff);
    running_ = battleBuff;
    // The cannon picks its aura from DataManager's GameBuff, so the buff must already be in that
    // list for the aura to show.
    if (BulletsGun* gun = BattleReach::Cannon()) gun->FreshBuffBattle();
    if (!battleBuff) return;
    if (battleBuff->buffType == BUFF_TYPE::ThrothroughSheild) {
        PanelParts::SetShown(throughBuffGo, true);
        throughBuffTimer = throughBuffTime;
    } else {
        PanelParts::SetShown(doubleDamageBuffGo, true);
        doubleDamageBuffTimer = doubleDamageBuffTime;
    }
}

void ChestMgr::Update() {
    // A buff lasts for time spent firing: a panel that pauses the cannon pauses the buff.
    if (!BattleReach::CannonShooting()) return;
    // Both timers are ticked each frame; the one whose type is not running stays at zero and does
    // nothing.
    TickBuff(doubleDamageBuffTimer, doubleDamageBuffTime, doubleDamageBuffImage,
             doubleDamageBuffText, BUFF_TYPE::DoubleHit);
    TickBuff(throughBuffTimer, throughBuffTime, throughBuffImage, throughBuffText,
             BUFF_TYPE::ThrothroughSheild);
}

// The end comes one tick after the timer runs out. With 0.01 left and a frame of 0.02 the timer
// goes to -0.01 and the text reads "0s"; the next tick then calls OnBuffEnd.
void ChestMgr::TickBuff(float& timer, float fullTime, engine::Image* mask, engine::Text* text,
                        BUFF_TYPE type) {
    if (timer > 0) {
        timer -= engine::Time::deltaTime();
        if (mask) mask->setFillAmount(fullTime > 0 ? timer / fullTime : 0);
        if (text) text->text = Seconds(timer);
    } else if (running_ && running_->buffType == type) {
        OnBuffEnd();
    }
}

// Clears both timers and indicators whichever buff was running, and is harmless when none was.
void ChestMgr::OnBuffEnd() {
    throughBuffTimer = 0;
    doubleDamageBuffTimer = 0;
    if (throughBuffText) throughBuffText->text = Seconds(throughBuffTime);
    if (doubleDamageBuffText) doubleDamageBuffText->text = Seconds(doubleDamageBuffTime);
    ShowBuffIndicators(false, false);
    // The buff has to leave the battle's list before FreshBuffBattle below, or the cannon would
    // put its aura back on.
    if (running_) DataManager::Instance().RemoveBattleBuff(running_);
    running_ = nullptr;
    battleBuff = nullptr;
    if (BulletsGun* gun = BattleReach::Cannon()) gun->FreshBuffBattle();
}

// Withdraws the offer and starts a new wait, as an untaken countdown does.
void ChestMgr::OnShowTooLongClose() {
    showChestTimerActive = false;
    StopCoroutine(kCountDownRoutine);
    SetChestActive(false);
    StartTimer();
}

// Unlike the other ways of withdrawing the chest, this starts no new wait. The final clear also
// removes buffs that were listed but never became running_.
void ChestMgr::EndGame() {
    CancelTimer();
    showChestTimerActive = false;
    StopCoroutine(kCountDownRoutine);
    SetChestActive(false);
    OnBuffEnd();
    DataManager::Instance().GameBuff.clear();
}

void ChestMgr::ShowBuffIndicators(bool through, bool doubleDamage) {
    PanelParts::SetShown(throughBuffGo, through);
    PanelParts::SetShown(doubleDamageBuffGo, doubleDamage);
}

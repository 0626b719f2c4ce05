/*
 * Shows the result of a won level and runs its reward wheel. SetValue fills in the times, stars
 * and sectors. OnTurnConfirmClick shows a rewarded video and locks the spin; OnWatchAdsCallback
 * then draws a sector and turns the wheel to it, and OnTurnTableOver pays and saves the diamonds
 * before a timer calls Quit. These steps share randomRewardId, canTurnTable, the tween sequence
 * and the timers under kTimerKey. Without a spin, the confirm button leads straight to Quit and an
 * interstitial.
 */
#include "game/ui/FinishPanel.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowInterstitialManager2.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/data/LevelRules.h"
#include "game/data/ProfileRules.h"
#include "game/framework/CommonUtils.h"
#include "game/framework/DrawOdds.h"
#include "game/framework/EventMgr.h"
#include "game/framework/EventTriggerListener.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/framework/SettlementProbabilityData.h"
#include "game/framework/Timer.h"
#include "game/ui/TipMgr.h"
#include "game/ui/UiController.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Quorl_Framework::LanguageMgr;
using Quorl_Framework::SettlementProbabilityData;
using Quorl_Framework::Timer;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;
using Script::Utils::ShowRewardedVideoManager2;

namespace {

constexpr const char* kTimerKey = "FinishPanel";
constexpr float kSectorDegrees = 45.0f;
constexpr float kLandingSpread = 21.5f;  // half a sector less a degree, off the sector lines
constexpr int kFallbackSector = 2;

// Gives the count-up in OnRefreshDiamond its start value. Null, empty or non-numeric text yields
// 0, since from_chars leaves the value untouched on failure.
int ShownNumber(const engine::Text* text) {
    int value = 0;
    if (text) std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
    return value;
}

void SetText(engine::Transform* parent, const char* path, const std::string& value) {
    engine::Transform* t = parent ? parent->Find(path) : nullptr;
    if (auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr)
        text->text = value;
}

}  // namespace

int FinishPanel::TowerCount(int level) {
    const auto towers =
        DataManager::Instance().GetTowerChaper(Script::Data::LevelRules::ChapterOfLevel(level));
    return towers ? static_cast<int>(towers->size()) : 0;
}

int FinishPanel::RewardBase(int level) {
    return Script::Data::LevelRules::FinishRewardBase(level, TowerCount(level));
}

// The test is strict and draws begin at 1, so the first sector gets one draw fewer than its
// chance: with chances 10 and 20, draws 1 to 9 give sector 1 and 10 to 29 give sector 2. Ids must
// run from 1 to GetLength without gaps, because each entry is dereferenced.
int FinishPanel::SectorOfDraw(int r) {
    const auto& table = SettlementProbabilityData::Instance();
    int sum = 0;
    for (int id = 1; id <= table.GetLength(); ++id) {
        sum += table.GetDataFromId(id)->probability;
        if (r < sum) return id;
    }
    return kFallbackSector;
}

// The + 1 brings kDrawLast into the draw, as the integer Range leaves out its upper bound.
int FinishPanel::Draw() { return engine::Random::Range(kDrawFirst, kDrawLast + 1); }

// Counts with the same SectorOfDraw that a spin uses, so the odds follow the wheel when the table
// changes. The - 1 turns ids, which start at 1, into zero-based indexes.
std::vector<double> FinishPanel::SectorOdds() {
    return Quorl_Framework::DrawOdds::Percentages(kDrawFirst, kDrawLast,
                                                  SettlementProbabilityData::Instance().GetLength(),
                                                  [](int r) { return SectorOfDraw(r) - 1; });
}

void FinishPanel::Awake() {
    panelGroup = PanelParts::Part<engine::CanvasGroup>(this, "panel");
    diamondText = PanelParts::Part<engine::Text>(this, "panel/diamond/count");
    timeText = PanelParts::Part<engine::Text>(this, "panel/time");
    bestTimeText = PanelParts::Part<engine::Text>(this, "panel/best_time");
    confirmButton = PanelParts::Part<engine::Button>(this, "panel/confirm");
    if (auto* go = PanelParts::Child(this, "panel/stars")) starParent = go->transform();
    if (auto* go = PanelParts::Child(this, "panel/turntable/confirm")) adsButton = go->transform();
    if (auto* go = PanelParts::Child(this, "panel/turntable/bg/turn"))
        turntableParent = go->transform();
    if (auto* go = PanelParts::Child(this, "panel/turntable/effect1"))
        turnTableEffect = go->transform();
    if (adsButton) {
        if (engine::Transform* top = adsButton->Find("btn_top")) btnTop = top;
        if (engine::Transform* off = adsButton->Find("btn_disable")) btnDisable = off->gameObject();
        // The click comes through the scene's binding; press and release are wired here.
        if (auto* listener = Script::Utils::EventTriggerListener::Add(adsButton.get())) {
            engine::Ref<FinishPanel> self(this);
            listener->onDown = [self](engine::PointerEventData&) {
                if (self) self->OnTurnConfirmDown();
            };
            listener->onUp = [self](engine::PointerEventData&) {
                if (self) self->OnTurnConfirmUp();
            };
        }
    }
    // Added here and removed in OnDestroy, not on enabling and disabling, so the panel keeps
    // listening while hidden. The removal must name the same object and method.
    EventMgr::AddListener(EventType::RewardVideoState,
                          EventMgr::Act(this, &FinishPanel::OnRewardVideoState));
    EventMgr::AddListener(EventType::RefreshDiamond,
                          EventMgr::Act(this, &FinishPanel::OnRefreshDiamond));
}

void FinishPanel::Start() {
    PanelParts::OnClick(confirmButton, this, [this] { OnConfirmClick(); });
}

void FinishPanel::OnDestroy() {
    sequence.Kill();
    EventMgr::RemoveListener(EventType::RewardVideoState,
                             EventMgr::Act(this, &FinishPanel::OnRewardVideoState));
    EventMgr::RemoveListener(EventType::RefreshDiamond,
                             EventMgr::Act(this, &FinishPanel::OnRefreshDiamond));
}

// Fades up from the zero alpha that Quit leaves. The balance is written without a count-up, which
// gives OnRefreshDiamond a correct number to start from.
void FinishPanel::OnEnable() {
    if (panelGroup) engine::TweenFade(panelGroup.get(), 1, 0.2f);
    Script::Utils::AdsSeams::analytics()->AdvPageShow(
        FlurryTools::DOUBLE_REWARD, ShowRewardedVideoManager2::Instance().RewardVideoIsReady(),
        false);
    if (diamondText) diamondText->text = std::to_string(DataManager::Instance().User().diamaond);
}

void FinishPanel::OnVideoNotFinished(Script::Utils::REWARD_TYPE type) {
    // If canTurnTable is still true, no spin was waiting on a video and there is nothing to hand
    // back.
    if (type != Script::Utils::REWARD_TYPE::DOUBLE || canTurnTable) return;
    // The spin was not paid for: the wheel waits for another try (or the player continues).
    canTurnTable = true;
    PanelParts::SetShown(btnDisable, false);
    TipMgr::Instance().ShowTip(LanguageMgr::GetText("video_not_finished"));
}

// Restores the resting state, so the next win offers a new spin. The confirm button is unlocked
// here because OnWatchAdsCallback locked it.
void FinishPanel::OnDisable() {
    if (turntableParent) turntableParent->setLocalEulerAngles(engine::Vec3(0));
    if (btnTop) btnTop->setLocalPosition(engine::Vec3(0));
    PanelParts::SetShown(btnDisable, false);
    if (turnTableEffect) turnTableEffect->gameObject()->SetActive(false);
    canTurnTable = true;
    if (confirmButton) confirmButton->setInteractable(true);
}

// The old stars and old time are ignored. Stars come from the saved record, so the win must be
// stored before this call, and the best_time line shows the three-star target, or 0 for a level
// without towers.
void FinishPanel::SetValue(int _level, int, int _curTime, int) {
    shownLevel_ = _level;
    auto& data = DataManager::Instance();
    const auto towers = data.GetTowerChaper(Script::Data::LevelRules::ChapterOfLevel(_level));
    const int threeStarTime = towers ? Script::Data::LevelRules::ThreeStarTime(*towers) : 0;
    if (timeText)
        timeText->text = PanelParts::WithArgument(LanguageMgr::GetText("current_time"),
                                                  std::to_string(_curTime));
    if (bestTimeText)
        bestTimeText->text = PanelParts::WithArgument(LanguageMgr::GetText("best_time"),
                                                      std::to_string(threeStarTime));

    const auto* record = data.GetUserLevelData(_level);
    const int stars = record ? record->stars : 0;
    for (int i = 1; i <= 3; ++i) {
        engine::Transform* star =
            starParent ? starParent->Find("star_victory" + std::to_string(i)) : nullptr;
        // Hidden first, as a reused panel may still show the stars of the last win. Earned ones
        // then appear in turn, after 0.7, 0.9 and 1.1 seconds.
        if (star) star->gameObject()->SetActive(false);
        if (star && i <= stars) {
            engine::Ref<engine::GameObject> starGo(star->gameObject());
            Timer::Register(0.5f + 0.2f * static_cast<float>(i),
                            [starGo](const Quorl_Framework::TimerObjs&) {
                                if (starGo) starGo->SetActive(true);
                            });
        }
    }
    WriteSectors(RewardBase(_level));
}

// Sector objects are named after their table id, so the multiplier shown on a sector is that of
// the id SetTurnTable lands on. The diamond number is the base before multiplying.
void FinishPanel::WriteSectors(int reward) {
    const auto& table = SettlementProbabilityData::Instance();
    for (int id = 1; id <= table.GetLength(); ++id) {
        const auto* entry = table.GetDataFromId(id);
        engine::Transform* sector =
            turntableParent ? turntableParent->Find(std::to_string(id)) : nullptr;
        if (!entry || !sector) continue;
        SetText(sector, "text", "x" + std::to_string(entry->multipleRate));
        SetText(sector, "diamond_num", std::to_string(reward));
    }
}

void FinishPanel::OnTurnConfirmDown() {
    if (canTurnTable && btnTop) btnTop->setLocalPosition(engine::Vec3(0, -10, 0));
}

void FinishPanel::OnTurnConfirmUp() {
    if (canTurnTable && btnTop) btnTop->setLocalPosition(engine::Vec3(0));
}

void FinishPanel::OnTurnConfirmClick() {
    // OnAdsClick may open a video, so it must not run once the spin is used. Locking after it
    // succeeds leaves the button working when no video could be shown.
    if (!canTurnTable || !OnAdsClick()) return;
    canTurnTable = false;
    PanelParts::SetShown(btnDisable, true);
}

bool FinishPanel::OnAdsClick() {
    if (Script::Utils::CommonUtils::NetworkError()) {
        engine::MessageBox::Show(LanguageMgr::GetText("tips"), LanguageMgr::GetText("try_again"));
        return false;
    }
    // Both readiness checks must pass for a video to show. If the first passes and the second
    // fails, a load is requested for a later try and the player gets the tip.
    if (BattleReach::VideoReady()) {
        Script::Utils::AdsSeams::analytics()->AdvShowClick(FlurryTools::DOUBLE_REWARD, false);
        auto& videos = ShowRewardedVideoManager2::Instance();
        if (videos.RewardVideoIsReady()) {
            videos.ShowAdVideo(Script::Utils::REWARD_TYPE::DOUBLE);
            return true;
        }
        videos.LoadRewardVideo();
    }
    TipMgr::Instance().ShowTip(LanguageMgr::GetText("come_back_later"));
    return false;
}

// Confirm would call Quit, which stops the sequence and timer that lead to the payout, so it is
// locked for the spin.
void FinishPanel::OnWatchAdsCallback() {
    if (confirmButton) confirmButton->setInteractable(false);
    SetTurnTable();
}

// The draw fixes the result before the wheel moves. Sector 3, for instance, is centred at 90
// degrees, so the wheel rests between 68.5 and 111.5.
void FinishPanel::SetTurnTable() {
    const int r = Draw();
    randomRewardId = -1;
    const int id = SectorOfDraw(r);
    randomRewardId = id;
    const float centre = static_cast<float>(id - 1) * kSectorDegrees;
    const float angle = engine::Random::Range(centre - kLandingSpread, centre + kLandingSpread);
    engine::Debug::Log(fmt::format("Id {} 角度 {}", id, angle));
    engine::Debug::Log(
        fmt::format("wheel draw: {} of 100, sector {}, landing at {} degrees", r, id, angle));

    sequence.Pause();
    sequence.Kill();
    if (!turntableParent) {
        OnTurnTableOver();
        return;
    }
    engine::Transform* wheel = turntableParent.get();
    using engine::Ease;
    using engine::RotateMode;
    sequence = engine::Tweening::NewSequence(wheel);
    // Speeds up, runs evenly and slows down over 3.6 seconds. Taking 720 from the angle does not
    // change where the wheel rests: 90 becomes -630, the same direction.
    sequence
        .Append(engine::TweenLocalRotate(wheel, engine::Vec3(0, 0, -360), 0.8f,
                                         RotateMode::FastBeyond360)
                    .SetEase(Ease::InCubic))
        .Append(engine::TweenLocalRotate(wheel, engine::Vec3(0, 0, -720), 0.8f,
                                         RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear))
        .Append(engine::TweenLocalRotate(wheel, engine::Vec3(0, 0, angle - 720), 2.0f,
                                         RotateMode::FastBeyond360)
                    .SetEase(Ease::OutCubic));
    engine::Ref<FinishPanel> self(this);
    sequence.OnComplete([self, id] {
        FinishPanel* panel = self.get();
        if (!panel) return;
        engine::Transform* sector =
            panel->turntableParent ? panel->turntableParent->Find(std::to_string(id)) : nullptr;
        // The effect moves under the winning sector and so leaves the path where Awake found it;
        // later spins reach it through the stored Ref.
        if (panel->turnTableEffect) {
            if (sector) panel->turnTableEffect->SetParent(sector, false);
            panel->turnTableEffect->gameObject()->SetActive(true);
        }
        Timer::Register(kTimerKey, 1.0f, [self](const Quorl_Framework::TimerObjs&) {
            if (FinishPanel* p = self.get()) p->OnTurnTableOver();
        });
    });
}

void FinishPanel::OnTurnTableOver() {
    GameAllManager* manager = BattleReach::Manager();
    // The manager's gameLevel is taken to be one past the won level: 13 means that level 12 is
    // paid.
    const int level = manager ? manager->gameLevel - 1 : shownLevel_;
    const auto* entry = SettlementProbabilityData::Instance().GetDataFromId(randomRewardId);
    auto& data = DataManager::Instance();
    // 1LL makes the product 64-bit before AddToCount gets it. A base of 20 on an x3 sector adds
    // 60; an id without an entry adds 0.
    data.User().diamaond = Script::Data::ProfileRules::AddToCount(
        data.User().diamaond, 1LL * RewardBase(level) * (entry ? entry->multipleRate : 0));
    data.UpdateUser();
    // Sent after the balance has changed, because OnRefreshDiamond reads the new total.
    EventMgr::Dispatch(EventType::RefreshDiamond);
    Timer::UnRegister(std::string(kTimerKey), false);
    engine::Ref<FinishPanel> self(this);
    Timer::Register(kTimerKey, 2.5f, [self](const Quorl_Framework::TimerObjs&) {
        if (FinishPanel* p = self.get()) p->Quit();
    });
}

void FinishPanel::OnRefreshDiamond() {
    if (!diamondText) return;
    engine::Ref<engine::Text> text = diamondText;
    engine::Tweening::To(
        text, [text] { return ShownNumber(text.get()); },
        [text](int v) {
            if (text) text->text = std::to_string(v);
        },
        DataManager::Instance().User().diamaond, 1.0f);
}

// Reached from the confirm button or from the timer after a payout. Removing the timer keeps a
// pending one from closing the panel again over the home screen.
void FinishPanel::Quit() {
    sequence.Pause();
    Timer::UnRegister(std::string(kTimerKey), false);
    if (UiController* ui = UiController::Current()) {
        if (ui->battlePanel) ui->battlePanel->SetActive(false);
        ui->ShowStartPanel();
        ui->fireStart = false;
    }
    gameObject()->SetActive(false);
    if (panelGroup) panelGroup->alpha = 0;
}

// The start panel is already back up when the interstitial is asked for.
void FinishPanel::OnConfirmClick() {
    Quit();
    Script::Utils::ShowInterstitialManager2::Instance().ShowInterstitialAfterWin(
        DataManager::Instance().User().chapter);
}

void FinishPanel::OnRewardVideoState(bool) {}

/*
 * Turns the time between two runs into a diamond reward and pays it once. ExitGame stores the
 * leaving time, and ShowOffLine reads it in a later run, sets coin through RewardFor and opens the
 * panel only if something is due. The plain button pays coin at once; the video button only
 * requests a video, and the doubled payment arrives later through OnRewardVideoCallback. Both
 * routes meet in Pay, which empties coin.
 */
#include "game/ui/OffLinePanel.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/data/DataManager.h"
#include "game/data/ProfileRules.h"
#include "game/framework/CommonTools.h"
#include "game/framework/EventMgr.h"
#include "game/framework/OffLineData.h"
#include "game/framework/PanelParts.h"
#include "game/ui/VideoButton.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Script::Utils::CommonTools;
using Script::Utils::FlurryTools;

namespace {

struct LeavingState {
    bool forgotten = false;
};
// The flag lives outside the panel, so the static ForgetLeaving can set it without having an
// instance.
LeavingState& Leaving() { return engine::StateResetWithEngine<LeavingState>(); }

// Rounds towards minus infinity, where plain division rounds towards zero: -30 / 60 gives 0, but
// FloorDiv(-30, 60) gives -1. The divisor must not be zero.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The stored time of leaving; nothing for a value that is not a whole number.
std::optional<long long> StoredLeaving(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text, so "12x" is refused, as are an empty string and a number
    // too large for long long.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // A time before the epoch was never stored by the game; refusing it also keeps now - value
    // from overflowing.
    if (value < 0) return std::nullopt;
    return value;
}

long long NowSeconds() { return CommonTools::ConvertDateTimeToLong(CommonTools::LocalNow()); }

}  // namespace

void OffLinePanel::Awake() {
    coinText = PanelParts::Part<engine::Text>(this, "coin");
    confirmButton = PanelParts::Part<engine::Button>(this, "confirm");
    confirm2Button = PanelParts::Part<engine::Button>(this, "confirm2");
    PanelParts::OnClick(confirmButton, this, [this] { OnConfirmClick(); });
    PanelParts::OnClick(confirm2Button, this, [this] { OnConfirm2Click(); });
    EventMgr::AddListener(EventType::RewardVideoState,
                          EventMgr::Act(this, &OffLinePanel::OnRewardVideoState));
}

void OffLinePanel::Start() {
    if (coinText) coinText->text = std::to_string(coin);
    OnRewardVideoState(BattleReach::VideoReady());
}

void OffLinePanel::OnDestroy() {
    // Names the same object and method as the registration in Awake, so that listener is the one
    // removed.
    EventMgr::RemoveListener(EventType::RewardVideoState,
                             EventMgr::Act(this, &OffLinePanel::OnRewardVideoState));
}

int OffLinePanel::RewardFor(long long elapsedSeconds) {
    const auto* rule = Quorl_Framework::OffLineData::Instance().GetDataFromId(1);
    if (!rule || rule->time <= 0) return 0;
    // Only whole minutes and whole units count. With time 10, timeDiamond 2 and timeLimit 50, 3599
    // seconds give 59 minutes, 5 units and 10 diamonds. A clock set back gives a negative count,
    // which the clamp turns into 0.
    const long long minutes = FloorDiv(elapsedSeconds, 60);
    const long long units = FloorDiv(minutes, rule->time);
    return static_cast<int>(std::clamp<long long>(units * rule->timeDiamond, 0, rule->timeLimit));
}

void OffLinePanel::ShowOffLine() {
    if (Script::Data::DataManager::Instance().User().chapter <= 4) return;
    const std::optional<long long> leftAt = StoredLeaving(prevOffLineLocal);
    if (!leftAt) return;
    // Set before the panel is activated, because Start writes coin into the label.
    coin = RewardFor(NowSeconds() - *leftAt);
    if (coin <= 0) return;
    gameObject()->SetActive(true);
    Script::Utils::AdsSeams::analytics()->AdvPageShow(FlurryTools::OFFLINE_REWARD,
                                                      BattleReach::VideoReady(), false);
}

void OffLinePanel::ForgetLeaving() { Leaving().forgotten = true; }

void OffLinePanel::ExitGame() {
    if (Leaving().forgotten) return;
    engine::PlayerPrefs::SetString(prevOffLineLocal, std::to_string(NowSeconds()));
    // The game is closing: the frame's own write may never come.
    engine::PlayerPrefs::Save();
}

void OffLinePanel::OnConfirmClick() {
    Pay(coin);
    gameObject()->SetActive(false);
}

void OffLinePanel::OnConfirm2Click() {
    // The panel stays open and coin stays untouched until the video is earned, so the plain reward
    // can still be claimed if the video is not completed.
    if (!VideoButton::Request(FlurryTools::OFFLINE_REWARD)) return;
    Script::Utils::ShowRewardedVideoManager2::Instance().ShowAdVideo(
        Script::Utils::REWARD_TYPE::OFFLINE);
}

void OffLinePanel::OnRewardVideoCallback() {
    Pay(2 * coin);
    gameObject()->SetActive(false);
}

// The amount arrives by value, so clearing coin does not lose it. With coin at 12, the first claim
// pays 12; a video reward arriving afterwards passes 2 * 0 and stops at the check below.
void OffLinePanel::Pay(int diamonds) {
    // One absence pays once, whichever button claimed it first.
    coin = 0;
    if (diamonds <= 0) return;
    auto& data = Script::Data::DataManager::Instance();
    data.User().diamaond = Script::Data::ProfileRules::AddToCount(data.User().diamaond, diamonds);
    data.UpdateUser();
    EventMgr::Dispatch(EventType::RefreshDiamond);
}

void OffLinePanel::OnRewardVideoState(bool ready) {
    VideoButton::ShowState(confirm2Button ? confirm2Button->gameObject() : nullptr, ready,
                           "more_collect");
}

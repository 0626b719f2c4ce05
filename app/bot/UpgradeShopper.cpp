#include "app/bot/UpgradeShopper.h"

#include <charconv>

#include "app/bot/Screen.h"
#include "engine/ui/PlayerInput.h"
#include "game/ui/UiPaths.h"

namespace gapshot::bot {
namespace {

namespace input = engine::input;

constexpr const char* kTabs[] = {"gunUpBtn", "pet1UpBtn", "pet2UpBtn"};
constexpr float kVideoWait = 30;  // a rewarded video and its reward, at most
constexpr float kReadyWait = 6;   // for the next video to load, as a player waits a moment
constexpr int kVideoLoading = -2;

std::string Cell(const std::string& part) {
    return UiPaths::Full(UiPaths::kUpgradeCell) + "/" + part;
}

std::string Tab(int index) { return Cell(kTabs[index]); }

int Number(const std::string& text) {
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

bool UpgradeShopper::BeforeFrame(float dt) {
    switch (step_) {
        case Step::Look:
            LookAtTab();
            break;
        case Step::Choose:
            Choose();
            break;
        case Step::Pay:
            Pay();
            break;
        case Step::Check:
        case Step::WaitVideo:
            Check(dt);
            break;
        case Step::WaitReady:
            waited_ += dt;
            if (VideoReady()) {
                candidateCount_ = 0;
                StartLooking();
            } else if (waited_ > kReadyWait) {
                step_ = Step::Done;
            }
            break;
        case Step::Done:
            break;
    }
    return step_ != Step::Done;
}

// The tabs whose badge says the next level can be paid now.
bool UpgradeShopper::StartLooking() {
    candidateCount_ = 0;
    for (int i = 0; i < 3; ++i)
        if (Shows(Tab(i)) && Shows(Tab(i) + "/upgrade_bg")) candidates_[candidateCount_++] = i;
    looked_ = 0;
    chosen_ = -1;
    step_ = candidateCount_ > 0 ? Step::Look : Step::Done;
    return step_ != Step::Done;
}

// Each candidate tab is clicked, and on the next frame its price read from the pay button.
void UpgradeShopper::LookAtTab() {
    if (looked_ == 0 && candidateCount_ == 0 && !StartLooking()) return;
    const int index = looked_ / 2;
    if (index >= candidateCount_) {
        step_ = Step::Choose;
        Choose();
        return;
    }
    const int tab = candidates_[index];
    if (looked_ % 2 == 0) {
        if (!input::Click(Tab(tab))) {
            step_ = Step::Done;
            return;
        }
    } else if (Shows(Cell("payBtn/ads"))) {
        // A video level: paid with a video when one is ready, else worth a short wait for one.
        prices_[index] = bought_.videos >= maxVideos_ ? -1 : VideoReady() ? 0 : kVideoLoading;
    } else {
        prices_[index] =
            Shows(Cell("payBtn")) ? Number(ShownText(Cell("payBtn/diamond/cost"))) : -1;
    }
    ++looked_;
}

void UpgradeShopper::Choose() {
    int best = -1;
    bool loading = false;
    for (int i = 0; i < candidateCount_; ++i) {
        if (prices_[i] >= 0 && (best < 0 || prices_[i] < prices_[best])) best = i;
        loading = loading || prices_[i] == kVideoLoading;
    }
    if (best < 0 && loading) {
        waited_ = 0;
        step_ = Step::WaitReady;
        return;
    }
    if (best < 0 || !input::Click(Tab(candidates_[best]))) {
        step_ = Step::Done;
        return;
    }
    chosen_ = best;
    step_ = Step::Pay;
}

void UpgradeShopper::Pay() {
    levelBefore_ = ShownText(Cell("gunlevel"));
    if (!input::Click(Cell("payBtn"))) {
        step_ = Step::Done;
        return;
    }
    waited_ = 0;
    step_ = prices_[chosen_] == 0 ? Step::WaitVideo : Step::Check;
}

// The level shown in the cell rises when the purchase went through: at once for diamonds, once
// the video was watched for a video level.
void UpgradeShopper::Check(float dt) {
    if (ShownText(Cell("gunlevel")) != levelBefore_) {
        ++bought_.levels;
        bought_.diamonds += prices_[chosen_];
        if (prices_[chosen_] == 0) ++bought_.videos;
        candidateCount_ = 0;
        StartLooking();
        return;
    }
    waited_ += dt;
    if (step_ == Step::Check || waited_ > kVideoWait) step_ = Step::Done;
}

}  // namespace gapshot::bot

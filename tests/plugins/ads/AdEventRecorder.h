/*
 * Construction hooks one small lambda onto each ad event, and each lambda appends a short text to
 * a shared list. A test triggers some ad activity, then calls Take to get the texts gathered so
 * far and empty the list. Interstitial lines start with "i ", which keeps them apart from the
 * video lines in the same list. Destruction unhooks every listener.
 */
#pragma once
// Writes every IronSourceEvents callback as one line ("rewarded DefaultRewardedVideo"), so tests
// can compare whole courses of events.
#include <functional>
#include <string>
#include <vector>

#include "plugins/ads/IronSourceEvents.h"

namespace plugins::ads::test {

class AdEventRecorder {
  public:
    AdEventRecorder() {
        using E = IronSourceEvents;
        On(E::onRewardedVideoAvailabilityChangedEvent,
           [this](bool a) { Note(a ? "available" : "unavailable"); });
        On(E::onRewardedVideoAdOpenedEvent, [this] { Note("opened"); });
        On(E::onRewardedVideoAdStartedEvent, [this] { Note("started"); });
        On(E::onRewardedVideoAdEndedEvent, [this] { Note("ended"); });
        On(E::onRewardedVideoAdRewardedEvent,
           [this](const IronSourcePlacement& p) { Note("rewarded " + p.getPlacementName()); });
        On(E::onRewardedVideoAdClosedEvent, [this] { Note("closed"); });
        On(E::onRewardedVideoAdShowFailedEvent, [this](const IronSourceError& e) {
            Note("show failed " + std::to_string(e.getCode()));
        });
        On(E::onRewardedVideoAdClickedEvent,
           [this](const IronSourcePlacement&) { Note("clicked"); });
        On(E::onInterstitialAdReadyEvent, [this] { Note("i ready"); });
        On(E::onInterstitialAdLoadFailedEvent,
           [this](const IronSourceError& e) { Note("i load failed " + e.getDescription()); });
        On(E::onInterstitialAdOpenedEvent, [this] { Note("i opened"); });
        On(E::onInterstitialAdShowSucceededEvent, [this] { Note("i shown"); });
        On(E::onInterstitialAdShowFailedEvent,
           [this](const IronSourceError&) { Note("i show failed"); });
        On(E::onInterstitialAdClickedEvent, [this] { Note("i clicked"); });
        On(E::onInterstitialAdClosedEvent, [this] { Note("i closed"); });
    }
    ~AdEventRecorder() {
        for (auto& remove : removers_)
            remove();
    }
    // The listeners capture this, so a copy would receive no events itself, yet its destructor
    // would remove the original's listeners.
    AdEventRecorder(const AdEventRecorder&) = delete;
    AdEventRecorder& operator=(const AdEventRecorder&) = delete;

    // The lines since the last Take.
    std::vector<std::string> Take() {
        // Swapping with an empty vector hands the lines over and leaves lines_ empty, so two Takes
        // never return the same line.
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }

  private:
    template <class Ev, class Fn>
    void On(Ev& event, Fn fn) {
        const int id = event.AddListener(std::move(fn));
        // The remover holds the event by reference and the id by value, so the event must outlive
        // the recorder.
        removers_.push_back([&event, id] { event.RemoveListener(id); });
    }
    void Note(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> lines_;
    std::vector<std::function<void()>> removers_;
};

}  // namespace plugins::ads::test

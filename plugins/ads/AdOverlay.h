#pragma once
// The full-screen stand-in for an ad: its own canvas above every other, a dark backdrop that
// takes every touch, a "video" panel with a title, a progress bar, a countdown and a close
// button. Built by code; survives scene loads while it shows.
//
// Paths: "AdOverlay/Backdrop", "AdOverlay/Video" (a click on it is an ad click),
// "AdOverlay/Video/Title", "AdOverlay/Video/Progress/Fill", "AdOverlay/Video/Countdown",
// "AdOverlay/Video/Close".
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace plugins::ads {

class AdOverlay {
  public:
    static constexpr const char* kRootName = "AdOverlay";
    static constexpr int kSortingOrder = 30000;

    struct Look {
        std::string title;
        std::string closeLabel;
        std::string countdownFormat;  // fmt pattern with one {} for the whole seconds left
    };

    AdOverlay(const Look& look, std::function<void()> onClose, std::function<void()> onClick);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Shows how far the ad has played (0..1) and the seconds left.
    void ShowProgress(float fraction, float secondsLeft);
    // Whether the overlay still exists (nothing outside removed it).
    bool alive() const { return static_cast<bool>(root_); }

  private:
    Look look_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::Image> fill_;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace plugins::ads

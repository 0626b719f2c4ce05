#pragma once
// The rewarded-video button every reward panel shows: its look follows the readiness of a
// video, and a press goes through the same checks before a video is asked for.
#include <string>

namespace engine {
class GameObject;
}

class VideoButton {
  public:
    // The button's image takes the sprite of its child "ready_icon" or "unready_icon"; its
    // child "text" the localized `readyKey` when ready, "come_back_later" when not.
    static void ShowState(engine::GameObject* button, bool ready, const std::string& readyKey);

    // No network: the native alert "tips" / "try_again". No video believed ready: the tip
    // "come_back_later". Otherwise true.
    static bool Available();
    // Available, then logs the ad click under `placement`: the caller asks for its video.
    static bool Request(const std::string& placement);
};

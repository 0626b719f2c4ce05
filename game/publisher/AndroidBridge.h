#pragma once
// The bridge to the running Android activity, read once from the engine's player class when the
// single instance is first used. Errors of the Java bridge reach the caller. Main thread.
#include <functional>
#include <memory>

#include "engine/android/AndroidJavaObject.h"
#include "game/publisher/IBridge.h"

namespace Halden::Library {

class AndroidBridge : public IBridge {
  public:
    static constexpr const char* LOG_TAG = "TarnwickAdManager";

    static AndroidBridge& Instance();

    // Touches the activity's application, so the SDK sees it started.
    void Init() override;
    // Runs `action` on the activity's UI thread (another thread); nothing without an activity.
    void RunOnUiThread(std::function<void()> action);
    const engine::AndroidJavaObject& currentActivity() const { return currentActivity_; }

  private:
    AndroidBridge();
    engine::AndroidJavaObject currentActivity_;
};

}  // namespace Halden::Library

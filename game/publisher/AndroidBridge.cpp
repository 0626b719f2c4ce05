/*
 * Gives the game one shared handle on the current activity and runs work on its UI thread. The
 * instance is built on first use and dropped when the engine resets, so the next use reads the
 * activity anew.
 */
#include "game/publisher/AndroidBridge.h"

#include <mutex>

#include "engine/android/AndroidJavaClass.h"
#include "engine/android/AndroidJavaRunnable.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/core/Engine.h"

namespace Halden::Library {

namespace {
std::unique_ptr<AndroidBridge>& Slot() {
    static std::unique_ptr<AndroidBridge> instance;
    return instance;
}
}  // namespace

AndroidBridge& AndroidBridge::Instance() {
    static std::once_flag once;
    // Registered once only, however often the instance is rebuilt. References from before a reset
    // must not be kept.
    std::call_once(once, [] { engine::OnReset([] { Slot().reset(); }); });
    auto& slot = Slot();
    // make_unique cannot reach the private constructor. If that throws, the slot stays empty and
    // the next call tries again.
    if (!slot) slot.reset(new AndroidBridge());
    return *slot;
}

AndroidBridge::AndroidBridge()
    : currentActivity_(engine::AndroidJavaClass(engine::kAndroidPlayerClass)
                           .GetStatic<engine::AndroidJavaObject>("currentActivity")) {}

void AndroidBridge::Init() {
    if (currentActivity_.isNull()) return;
    currentActivity_.Call<engine::AndroidJavaObject>("getApplication");
}

void AndroidBridge::RunOnUiThread(std::function<void()> action) {
    if (currentActivity_.isNull()) return;
    currentActivity_.Call("runOnUiThread",
                          std::make_shared<engine::AndroidJavaRunnable>(std::move(action)));
}

}  // namespace Halden::Library

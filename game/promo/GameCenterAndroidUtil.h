#pragma once
// The Android calls the cross-promotion pieces share: the current activity, store links, the
// installed packages, this app's first installation, the native game list and the client id.
#include <cstdint>
#include <string>

#include "engine/android/AndroidJavaObject.h"

namespace GameCenter {

class GameCenterAndroidUtil {
  public:
    static constexpr const char* kStorePackage = "com.android.vending";

    static engine::AndroidJavaObject CurrentActivity();
    // 1: the store app opened it; 0: another app did; -1: nothing could (or the link is not
    // http, https or market, which is never handed on).
    static int OpenUrl(const std::string& link);
    static void StartGameCenterActivity(const std::string& activityName);
    // The publisher SDK's client id; "test" when it answers nothing.
    static std::string GetCId();
    static bool IsInstalled(const std::string& packageName);
    // Milliseconds since 1970-01-01; 0 when unknown.
    static int64_t GetFirstInstallTime();
};

}  // namespace GameCenter

#pragma once
// The Android calls the cross-promotion shares: the current activity, store links, installed
// packages and the game's first installation.
#include <string>

#include "engine/android/AndroidJavaObject.h"
#include "game/framework/CommonTools.h"

namespace GameCenter {

class GameCenterAndroidUtil {
  public:
    static constexpr const char* kStorePackage = "com.android.vending";

    // The running activity (a null reference when there is none).
    static engine::AndroidJavaObject CurrentActivity();
    // Opens a link in the store app (1), in another app (0) or not at all (-1). Only http,
    // https and market links are opened: a link from a server may name any scheme.
    static int OpenUrl(const std::string& link);
    // Whether a package of that name is installed; any error means not.
    static bool IsInstalled(const std::string& packageName);
    // When this app was first installed, as local time; 1970-01-01 when unknown.
    static Script::Utils::LocalDateTime GetFirstInstallTime();
};

}  // namespace GameCenter

#include "game/promo/GameCenterAndroidUtil.h"

#include <chrono>

#include "engine/android/AndroidJavaClass.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/publisher/StoreLinks.h"

namespace GameCenter {
namespace {

engine::AndroidJavaObject ViewIntent(const std::string& link) {
    auto uri = engine::AndroidJavaClass("android.net.Uri")
                   .CallStatic<engine::AndroidJavaObject>("parse", link);
    return engine::AndroidJavaObject("android.content.Intent", "android.intent.action.VIEW", uri);
}

}  // namespace

engine::AndroidJavaObject GameCenterAndroidUtil::CurrentActivity() {
    return engine::AndroidJavaClass(engine::kAndroidPlayerClass)
        .GetStatic<engine::AndroidJavaObject>("currentActivity");
}

int GameCenterAndroidUtil::OpenUrl(const std::string& link) {
    if (!StoreLinks::IsOpenable(link)) {
        engine::Debug::LogWarning("GameCenterAndroidUtil: not opening \"" + link + "\"");
        return -1;
    }
    try {
        auto activity = CurrentActivity();
        auto pm = activity.Call<engine::AndroidJavaObject>("getPackageManager");
        auto intent = ViewIntent(StoreLinks::ToWebLink(link));
        intent.Call<engine::AndroidJavaObject>("setPackage", std::string(kStorePackage));
        if (!intent.Call<engine::AndroidJavaObject>("resolveActivity", pm).isNull()) {
            activity.Call("startActivity", intent);
            return 1;
        }
        intent.Call<engine::AndroidJavaObject>("setPackage", std::optional<std::string>());
        if (!intent.Call<engine::AndroidJavaObject>("resolveActivity", pm).isNull()) {
            activity.Call("startActivity", intent);
            return 0;
        }
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning(std::string("GameCenterAndroidUtil: ") + e.what());
    }
    return -1;
}

bool GameCenterAndroidUtil::IsInstalled(const std::string& packageName) {
    if (packageName.empty()) return false;
    try {
        auto pm = CurrentActivity().Call<engine::AndroidJavaObject>("getPackageManager");
        return !pm.Call<engine::AndroidJavaObject>("getPackageInfo", packageName, 0).isNull();
    } catch (const engine::AndroidJavaException&) {
        return false;
    }
}

Script::Utils::LocalDateTime GameCenterAndroidUtil::GetFirstInstallTime() {
    int64_t ms = 0;
    try {
        auto activity = CurrentActivity();
        auto pm = activity.Call<engine::AndroidJavaObject>("getPackageManager");
        const auto own = activity.Call<std::string>("getPackageName");
        ms = pm.Call<engine::AndroidJavaObject>("getPackageInfo", own, 0)
                 .Get<int64_t>("firstInstallTime");
    } catch (const engine::AndroidJavaException&) {
        ms = 0;
    }
    // Milliseconds since 1970 UTC, shown in the device's time zone as the splash rules compare.
    return Script::Utils::LocalDateTime(
        std::chrono::milliseconds(ms == 0 ? 0 : ms + engine::Clock::LocalOffsetSeconds() * 1000));
}

}  // namespace GameCenter

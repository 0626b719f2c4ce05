/*
 * Static helpers that reach Android through Java calls, with the current activity as the starting
 * point for the package manager and for opening screens. OpenUrl, IsInstalled and
 * GetFirstInstallTime catch Java exceptions and turn them into a plain return value, while
 * StartGameCenterActivity, GetCId and CurrentActivity let them through, so their callers must be
 * ready for them.
 */
#include "game/promo/GameCenterAndroidUtil.h"

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/publisher/StoreLinks.h"

namespace GameCenter {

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
        auto uri = engine::AndroidJavaClass("android.net.Uri")
                       .CallStatic<engine::AndroidJavaObject>("parse", StoreLinks::ToWebLink(link));
        engine::AndroidJavaObject intent("android.content.Intent", "android.intent.action.VIEW",
                                         uri);
        // Naming the store's package first limits the intent to that app, so resolveActivity tells
        // whether the store itself can take the link.
        intent.Call<engine::AndroidJavaObject>("setPackage", std::string(kStorePackage));
        if (!intent.Call<engine::AndroidJavaObject>("resolveActivity", pm).isNull()) {
            activity.Call("startActivity", intent);
            return 1;
        }
        // A null package lifts that limit, and the same intent is tried against the other apps on
        // the device.
        intent.Call<engine::AndroidJavaObject>("setPackage", engine::AndroidJavaObject());
        if (!intent.Call<engine::AndroidJavaObject>("resolveActivity", pm).isNull()) {
            activity.Call("startActivity", intent);
            return 0;
        }
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning(std::string("GameCenterAndroidUtil: ") + e.what());
    }
    // Reached when neither attempt found an activity, and also after a Java exception was logged.
    return -1;
}

void GameCenterAndroidUtil::StartGameCenterActivity(const std::string& activityName) {
    engine::AndroidJavaClass(activityName)
        .CallStatic("startActivity", CurrentActivity(),
                    engine::Settings::GetString("app.identifier"));
}

std::string GameCenterAndroidUtil::GetCId() {
    const std::string id = engine::AndroidJavaClass("com.tarnwick.library.TarnWickSDK")
                               .CallStatic<std::string>("getCID");
    return id.empty() ? "test" : id;
}

bool GameCenterAndroidUtil::IsInstalled(const std::string& packageName) {
    if (packageName.empty()) return false;
    try {
        auto pm = CurrentActivity().Call<engine::AndroidJavaObject>("getPackageManager");
        return !pm.Call<engine::AndroidJavaObject>("getPackageInfo", packageName, 0).isNull();
    } catch (const engine::AndroidJavaException&) {
        // For a package that is not there, Android's getPackageInfo throws rather than returning
        // null, so this is the ordinary "no" answer and is not logged.
        return false;
    }
}

int64_t GameCenterAndroidUtil::GetFirstInstallTime() {
    try {
        auto activity = CurrentActivity();
        auto pm = activity.Call<engine::AndroidJavaObject>("getPackageManager");
        auto info = pm.Call<engine::AndroidJavaObject>(
            "getPackageInfo", activity.Call<std::string>("getPackageName"), 0);
        // firstInstallTime is a field of PackageInfo, not a method, so it is read with Get instead
        // of Call.
        return info.isNull() ? 0 : info.Get<int64_t>("firstInstallTime");
    } catch (const engine::AndroidJavaException&) {
        return 0;
    }
}

}  // namespace GameCenter

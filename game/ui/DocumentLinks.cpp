/*
 * Hands a configured address to Android, which picks an app to show it. The two named entry points
 * go through OpenSetting, which reads the address and refuses an empty one, and then through Open,
 * which makes the Java calls.
 */
#include "game/ui/DocumentLinks.h"

#include "engine/android/AndroidJava.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

bool DocumentLinks::OpenUserAgreement() { return OpenSetting(kUserAgreementSetting); }

bool DocumentLinks::OpenPrivacyPolicy() { return OpenSetting(kPrivacyPolicySetting); }

bool DocumentLinks::OpenSetting(const std::string& setting) {
    const std::string address = engine::Settings::GetString(setting);
    if (address.empty()) {
        engine::Debug::LogWarning("No document address in the setting \"" + setting + "\"");
        return false;
    }
    return Open(address);
}

bool DocumentLinks::Open(const std::string& address) {
    using engine::AndroidJavaClass;
    using engine::AndroidJavaObject;
    // A link button must never take the game down: a phone without a browser only logs.
    try {
        AndroidJavaObject uri =
            AndroidJavaClass("android.net.Uri").CallStatic<AndroidJavaObject>("parse", address);
        AndroidJavaObject intent(
            "android.content.Intent",
            AndroidJavaClass("android.content.Intent").GetStatic<std::string>("ACTION_VIEW"), uri);
        AndroidJavaObject activity = AndroidJavaClass(engine::kAndroidPlayerClass)
                                         .GetStatic<AndroidJavaObject>("currentActivity");
        // startActivity is called on the current activity, and the player class may have none at
        // that moment, so this is checked before the call.
        if (activity.isNull()) {
            engine::Debug::LogWarning("Cannot open " + address + ": no current activity");
            return false;
        }
        activity.Call("startActivity", intent);
        // True means that Android took the request without an exception, not that the document was
        // displayed.
        return true;
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning("Cannot open " + address + ": " + e.what());
        return false;
    }
}

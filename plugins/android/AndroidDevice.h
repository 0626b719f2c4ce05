#pragma once
// The phone the framework stand-ins answer for: what android.os.Build and java.util.Locale
// report, the running app, the installed apps with the intents each can handle, the current
// activity and its UI thread, and the activities started. Tests set it up to the case they
// need; the game's start-up fills in the app's own package. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/JavaObject.h"
#include "engine/android/JavaThread.h"
#include "engine/android/JavaValue.h"

namespace plugins::android {

class Intent;

struct IntentFilter {
    std::string action;                   // "android.intent.action.VIEW"
    std::vector<std::string> schemes;     // data schemes; empty: only intents without data
    std::string host;                     // empty: any host
    std::vector<std::string> categories;  // every category of the intent must be here
    std::string activity;                 // the class of the activity that handles it
};

struct InstalledApp {
    std::string packageName;
    std::string versionName = "1.0";
    int32_t versionCode = 1;
    int64_t firstInstallTime = 0;  // milliseconds since 1970-01-01 UTC
    int64_t lastUpdateTime = 0;
    std::vector<IntentFilter> filters;
};

// An activity the device started for an intent.
struct StartedActivity {
    std::string action;
    std::string data;
    std::string package;  // of the intent, empty when it named none
    std::vector<std::string> categories;
    std::string handlerPackage;
    std::string handlerActivity;
};

class AndroidDevice {
  public:
    static AndroidDevice& Get();

    // android.os.Build and Build.VERSION.
    std::string manufacturer = "Gapshot";
    std::string model = "Desktop";
    std::string brand = "gapshot";
    std::string device = "desktop";
    std::string product = "desktop";
    int32_t sdkInt = 33;
    std::string release = "13";
    // java.util.Locale.getDefault(); an empty language means there is no default locale.
    std::string language = "en";
    std::string country = "US";
    // Whether the player class has a current activity.
    bool hasActivity = true;

    // The running app: installs it (first install now, by the engine clock) and makes it the
    // current activity's package.
    void SetOwnPackage(const std::string& packageName, const std::string& versionName = "1.0",
                       int32_t versionCode = 1);
    const std::string& ownPackage() const { return ownPackage_; }
    // Reads the language and country of the host's locale (LC_ALL, LC_MESSAGES, LANG).
    void UseHostLocale();

    // Replaces an app of the same package.
    void Install(InstalledApp app);
    bool Uninstall(const std::string& packageName);
    const InstalledApp* Find(const std::string& packageName) const;
    const std::vector<InstalledApp>& apps() const { return apps_; }

    // The app and activity that would handle `intent`: the first installed app (only the
    // intent's package, when it names one) with a filter for its action, data and categories.
    std::optional<std::pair<std::string, std::string>> Resolve(const Intent& intent) const;

    void NoteStarted(StartedActivity started);
    const std::vector<StartedActivity>& started() const { return started_; }
    // Told of every started activity (the desktop can open web pages for the browser).
    void SetActivityObserver(std::function<void(const StartedActivity&)> observer);

    // The current activity (android.app.Activity), one per device until reset.
    engine::JavaObjectPtr activity();
    // The activity's UI thread, started on first use.
    engine::JavaThread& uiThread();

    // Back to a phone with a browser and no app store; joins the UI thread.
    void Reset();

  private:
    AndroidDevice();
    std::string ownPackage_;
    std::vector<InstalledApp> apps_;
    std::vector<StartedActivity> started_;
    std::function<void(const StartedActivity&)> observer_;
    engine::JavaObjectPtr activity_;
    std::unique_ptr<engine::JavaThread> uiThread_;
};

// The browser every default device has: VIEW of http and https links.
inline constexpr const char* kDefaultBrowserPackage = "org.gapshot.browser";

}  // namespace plugins::android

/*
 * Checks the Android classes a game asks about its device: activity, package manager, intents,
 * build, locale and UI thread. The tests reach them by Java name, while AndroidDevice::Get() holds
 * the state behind them, so a test changes a field or installs an app there and reads the result
 * through the Java side. An intent is resolved against the installed apps' filters and the default
 * browser, and a successful start is recorded on the device.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/testing/Harness.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/android/Intent.h"

using namespace engine;
using plugins::android::AndroidDevice;
using plugins::android::InstalledApp;

namespace {

constexpr const char* kStore = "com.android.vending";

class DeviceClassesTest : public test::EngineTest {
  protected:
    // The classes must be registered before any is looked up by name. The package set here becomes
    // the running app, which the package manager then reports as installed.
    void SetUp() override {
        plugins::RegisterAndroidFrameworkStandIns();
        AndroidDevice::Get().SetOwnPackage("org.gapshot.game", "1.4", 14);
    }

    // Asks the player class afresh on each call, so it follows the device: the result is a null
    // object once hasActivity is false.
    static AndroidJavaObject Activity() {
        return AndroidJavaClass(kAndroidPlayerClass)
            .GetStatic<AndroidJavaObject>("currentActivity");
    }
    static AndroidJavaObject ViewIntent(const std::string& link) {
        AndroidJavaObject uri =
            AndroidJavaClass("android.net.Uri").CallStatic<AndroidJavaObject>("parse", link);
        return AndroidJavaObject(
            "android.content.Intent",
            AndroidJavaClass("android.content.Intent").GetStatic<std::string>("ACTION_VIEW"), uri);
    }
    static void InstallStore() {
        InstalledApp store;
        store.packageName = kStore;
        // The filter lists a category that an intent need not carry: a plain market link matches
        // it too. A filter must cover the intent's categories, not the other way round.
        store.filters.push_back({plugins::android::Intent::kActionView,
                                 {"market"},
                                 "",
                                 {plugins::android::Intent::kCategoryBrowsable},
                                 "com.android.vending.Details"});
        // This filter takes https links for one host alone, so other https pages are not the
        // store's to open.
        store.filters.push_back({plugins::android::Intent::kActionView,
                                 {"https"},
                                 "store.example",
                                 {},
                                 "com.android.vending.Details"});
        AndroidDevice::Get().Install(store);
    }
};

TEST_F(DeviceClassesTest, AStoreLinkFallsBackToTheBrowserWhenNoStoreIsInstalled) {
    AndroidJavaObject activity = Activity();
    ASSERT_FALSE(activity.isNull());
    AndroidJavaObject pm = activity.Call<AndroidJavaObject>("getPackageManager");

    AndroidJavaObject market = ViewIntent("market://details?id=org.gapshot.game");
    market.Call<AndroidJavaObject>("addCategory", "android.intent.category.BROWSABLE");
    // The question can be put to the package manager or to the intent itself, and both must give a
    // null object when nobody handles the link.
    EXPECT_TRUE(pm.Call<AndroidJavaObject>("resolveActivity", market, 0).isNull());
    EXPECT_TRUE(market.Call<AndroidJavaObject>("resolveActivity", pm).isNull());
    // The try block, rather than a plain throw check, lets both the Java class name and the full
    // text be compared.
    try {
        activity.Call("startActivity", market);
        FAIL() << "no exception";
    } catch (const AndroidJavaException& e) {
        EXPECT_EQ(e.javaClass(), "android.content.ActivityNotFoundException");
        EXPECT_STREQ(e.what(),
                     "android.content.ActivityNotFoundException: No Activity found to handle "
                     "Intent { act=android.intent.action.VIEW "
                     "cat=[android.intent.category.BROWSABLE] "
                     "dat=market://details?id=org.gapshot.game }");
    }

    std::vector<std::string> observed;
    AndroidDevice::Get().SetActivityObserver(
        [&](const plugins::android::StartedActivity& s) { observed.push_back(s.data); });
    AndroidJavaObject web = ViewIntent("https://store.example/store/apps/details?id=x");
    EXPECT_FALSE(pm.Call<AndroidJavaObject>("resolveActivity", web, 0).isNull());
    activity.Call("startActivity", web);
    // One entry after two attempts: the market start that threw was not recorded.
    ASSERT_EQ(AndroidDevice::Get().started().size(), 1u);
    EXPECT_EQ(AndroidDevice::Get().started()[0].handlerPackage,
              plugins::android::kDefaultBrowserPackage);
    EXPECT_EQ(observed,
              (std::vector<std::string>{"https://store.example/store/apps/details?id=x"}));
}

TEST_F(DeviceClassesTest, AnIntentForAPackageGoesOnlyToThatApp) {
    InstallStore();
    AndroidJavaObject pm = Activity().Call<AndroidJavaObject>("getPackageManager");
    struct Case {
        const char* link;
        const char* package;  // null: none set
        const char* handler;  // null: nobody
    };
    // The package narrows the choice before the filters are tried. A store.example link limited to
    // the store goes there, but another host with the same limit finds nobody, since the browser
    // is left out. Without a package that page goes to the browser, and an ftp link matches
    // neither app.
    const Case cases[] = {
        {"market://details?id=a", nullptr, kStore},
        {"https://store.example/store/apps/details?id=a", kStore, kStore},
        {"https://other.example/page", kStore, nullptr},
        {"https://other.example/page", nullptr, plugins::android::kDefaultBrowserPackage},
        {"ftp://files.example/a", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        AndroidJavaObject intent = ViewIntent(c.link);
        if (c.package) intent.Call<AndroidJavaObject>("setPackage", c.package);
        AndroidJavaObject component = intent.Call<AndroidJavaObject>("resolveActivity", pm);
        // A null component has no package name to ask for, so these cases end here.
        if (!c.handler) {
            EXPECT_TRUE(component.isNull());
            continue;
        }
        ASSERT_FALSE(component.isNull());
        EXPECT_EQ(component.Call<std::string>("getPackageName"), c.handler);
        // Clearing the package opens the intent to every app again.
        intent.Call<AndroidJavaObject>("setPackage", nullptr);
        EXPECT_TRUE(intent.Call<std::optional<std::string>>("getPackage") == std::nullopt);
    }
}

TEST_F(DeviceClassesTest, PackageInfoAnswersInstalledAppsAndRaisesForOthers) {
    AndroidJavaObject activity = Activity();
    AndroidJavaObject pm = activity.Call<AndroidJavaObject>("getPackageManager");
    EXPECT_EQ(activity.Call<std::string>("getPackageName"), "org.gapshot.game");
    AndroidJavaObject info = pm.Call<AndroidJavaObject>(
        "getPackageInfo", activity.Call<std::string>("getPackageName"), 0);
    // The app was installed in SetUp and no time has been stepped since, so the install time
    // equals the clock's present reading.
    EXPECT_EQ(info.Get<int64_t>("firstInstallTime"), h.clock().NowMs());
    EXPECT_EQ(info.Get<std::string>("versionName"), "1.4");
    EXPECT_EQ(info.Get<int>("versionCode"), 14);
    try {
        pm.Call<AndroidJavaObject>("getPackageInfo", "com.missing", 0);
        FAIL() << "no exception";
    } catch (const AndroidJavaException& e) {
        // The dollar sign is Java's way of naming a nested class, here NameNotFoundException
        // inside PackageManager.
        EXPECT_STREQ(e.what(),
                     "android.content.pm.PackageManager$NameNotFoundException: com.missing");
    }
    EXPECT_FALSE(activity.Call<AndroidJavaObject>("getApplication").isNull());

    AndroidDevice::Get().hasActivity = false;
    EXPECT_TRUE(Activity().isNull());
}

TEST_F(DeviceClassesTest, BuildAndLocaleReadTheDevice) {
    auto& d = AndroidDevice::Get();
    d.manufacturer = "Acme";
    d.sdkInt = 30;
    AndroidJavaClass build("android.os.Build");
    EXPECT_EQ(build.GetStatic<std::string>("MANUFACTURER"), "Acme");
    EXPECT_EQ(AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 30);
    // Build's fields can be read but not written from the Java side; a test changes them on the
    // device instead.
    EXPECT_THROW(build.SetStatic("MANUFACTURER", "x"), AndroidJavaException);

    AndroidJavaClass locale("java.util.Locale");
    AndroidJavaObject current = locale.CallStatic<AndroidJavaObject>("getDefault");
    EXPECT_EQ(current.Call<std::string>("getLanguage"), "en");
    EXPECT_EQ(current.Call<std::string>("getCountry"), "US");
    EXPECT_EQ(current.Call<std::string>("toString"), "en_US");
    // The constructor puts the case right: "PT" becomes "pt" and "br" becomes "BR".
    EXPECT_EQ(AndroidJavaObject("java.util.Locale", "PT", "br").Call<std::string>("toString"),
              "pt_BR");
    // Without a language there is no locale to build, so getDefault answers null.
    d.language.clear();
    EXPECT_TRUE(locale.CallStatic<AndroidJavaObject>("getDefault").isNull());

    const char* saved = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer getenv gave. After that, saved serves only
    // to tell whether the variable was set at all.
    const std::string restore = saved ? saved : "";
    setenv("LC_ALL", "de_AT.UTF-8@euro", 1);
    d.UseHostLocale();
    // Restored before the checks, so the environment is back even if one fails. A variable that
    // was unset is removed, not left empty.
    saved ? setenv("LC_ALL", restore.c_str(), 1) : unsetenv("LC_ALL");
    // The host's "de_AT.UTF-8@euro" splits at the underscore into "de" and "AT"; the encoding and
    // the modifier are dropped.
    EXPECT_EQ(d.language, "de");
    EXPECT_EQ(d.country, "AT");
}

TEST_F(DeviceClassesTest, RunOnUiThreadRunsTheRunnableOnTheActivitysThread) {
    std::mutex mutex;
    std::vector<std::thread::id> ranOn;
    auto runnable = std::make_shared<AndroidJavaRunnable>([&] {
        std::lock_guard lock(mutex);
        ranOn.push_back(std::this_thread::get_id());
    });
    Activity().Call("runOnUiThread", runnable);
    Activity().Call("runOnUiThread", runnable);
    // Both runnables must have finished before the vector is read, as they run on another thread
    // and refer to locals of this test.
    AndroidDevice::Get().uiThread().WaitIdle();
    std::lock_guard lock(mutex);
    ASSERT_EQ(ranOn.size(), 2u);
    EXPECT_NE(ranOn[0], std::this_thread::get_id());
    // Two separate posts run on the same thread, and it is not the test's own.
    EXPECT_EQ(ranOn[0], ranOn[1]);
}

TEST_F(DeviceClassesTest, AResetRemovesTheClassesAndRestoresTheDevice) {
    AndroidDevice::Get().manufacturer = "Acme";
    // Nothing waits for this runnable, so the reset must cope with a UI thread that may still have
    // work.
    Activity().Call("runOnUiThread", std::make_shared<AndroidJavaRunnable>([] {}));
    ResetAll();
    EXPECT_FALSE(JavaClassRegistry::Has("android.os.Bundle"));
    EXPECT_EQ(AndroidDevice::Get().manufacturer, "Gapshot");
    EXPECT_TRUE(AndroidDevice::Get().ownPackage().empty());
    // The reset took the classes out of the registry, so they are registered again before Build
    // can be asked for.
    plugins::RegisterAndroidFrameworkStandIns();
    EXPECT_EQ(AndroidJavaClass("android.os.Build").GetStatic<std::string>("MANUFACTURER"),
              "Gapshot");
}

}  // namespace

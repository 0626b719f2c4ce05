/*
 * Models an Android device in memory: its build and locale values, installed apps, started
 * activities, the activity object and a UI thread. Resolve matches an intent against the filters
 * of the installed apps, and NoteStarted records a start and tells the observer. One shared
 * instance holds all of it, so Reset is what returns the device to its defaults. The activity and
 * the UI thread are made on first use.
 */
#include "plugins/android/AndroidDevice.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "plugins/android/Context.h"
#include "plugins/android/Intent.h"

namespace plugins::android {

AndroidDevice& AndroidDevice::Get() {
    static AndroidDevice d;
    return d;
}

AndroidDevice::AndroidDevice() { Reset(); }

void AndroidDevice::Reset() {
    // Must come first: queued work may still use the activity, the observer or the app list
    // cleared below.
    uiThread_.reset();  // runs what is queued, then joins
    activity_.reset();
    observer_ = nullptr;
    started_.clear();
    apps_.clear();
    ownPackage_.clear();
    manufacturer = "Gapshot";
    model = "Desktop";
    brand = "gapshot";
    device = "desktop";
    product = "desktop";
    sdkInt = 33;
    release = "13";
    language = "en";
    country = "US";
    hasActivity = true;

    InstalledApp browser;
    // A reset device still has a browser, so a view intent with an https address and no other
    // category than these two resolves to it.
    browser.packageName = kDefaultBrowserPackage;
    browser.filters.push_back({Intent::kActionView,
                               {"http", "https"},
                               "",
                               {Intent::kCategoryDefault, Intent::kCategoryBrowsable},
                               std::string(kDefaultBrowserPackage) + ".BrowserActivity"});
    apps_.push_back(std::move(browser));
}

void AndroidDevice::SetOwnPackage(const std::string& packageName, const std::string& versionName,
                                  int32_t versionCode) {
    ownPackage_ = packageName;
    InstalledApp app;
    app.packageName = packageName;
    app.versionName = versionName;
    app.versionCode = versionCode;
    // Looked up before Install, which erases the old entry and with it what this pointer refers
    // to. An update keeps the first install time and the filters; only a new package gets the
    // current time.
    if (const InstalledApp* old = Find(packageName)) {
        app.firstInstallTime = old->firstInstallTime;
        app.filters = old->filters;
    } else {
        app.firstInstallTime = engine::Clock::NowMs();
    }
    app.lastUpdateTime = engine::Clock::NowMs();
    Install(std::move(app));
}

void AndroidDevice::UseHostLocale() {
    const char* value = nullptr;
    // The first variable that is set and not empty wins, in the order POSIX gives them.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = std::getenv(var);
        if (value && *value) break;
    }
    if (!value || !*value) return;
    std::string name = value;  // "de_AT.UTF-8@euro"
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX" || name.empty()) return;
    // "de_AT" gives language "de" and country "AT"; a bare "de" leaves the country empty.
    const size_t sep = name.find_first_of("_-");
    language = name.substr(0, sep);
    country = sep == std::string::npos ? "" : name.substr(sep + 1);
}

void AndroidDevice::Install(InstalledApp app) {
    // Keeps one entry per package. A reinstalled app moves to the end of the list, which can
    // change which app Resolve finds first.
    Uninstall(app.packageName);
    apps_.push_back(std::move(app));
}

bool AndroidDevice::Uninstall(const std::string& packageName) {
    return std::erase_if(apps_,
                         [&](const InstalledApp& a) { return a.packageName == packageName; }) > 0;
}

const InstalledApp* AndroidDevice::Find(const std::string& packageName) const {
    for (const auto& a : apps_)
        if (a.packageName == packageName) return &a;
    return nullptr;
}

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

bool Matches(const IntentFilter& f, const Intent& intent) {
    if (f.action != intent.action) return false;
    if (intent.data) {
        // An intent with data needs its scheme listed, so a filter without schemes matches only
        // intents without data. An empty filter host accepts any host.
        if (!Contains(f.schemes, intent.data->scheme())) return false;
        if (!f.host.empty() && f.host != intent.data->host()) return false;
    } else if (!f.schemes.empty()) {
        return false;
    }
    // Each category of the intent must be in the filter; extra ones in the filter do no harm.
    for (const auto& c : intent.categories)
        if (!Contains(f.categories, c)) return false;
    return true;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> AndroidDevice::Resolve(
    const Intent& intent) const {
    // The first match in list order wins; there is no choice between several apps. An intent that
    // names a package looks at that app alone.
    for (const auto& app : apps_) {
        if (!intent.package.empty() && app.packageName != intent.package) continue;
        for (const auto& f : app.filters)
            if (Matches(f, intent)) return std::make_pair(app.packageName, f.activity);
    }
    return std::nullopt;
}

void AndroidDevice::NoteStarted(StartedActivity started) {
    started_.push_back(std::move(started));
    // The observer gets a reference into started_, which a later start can move, so it must copy
    // what it wants to keep.
    if (observer_) observer_(started_.back());
}

void AndroidDevice::SetActivityObserver(std::function<void(const StartedActivity&)> observer) {
    observer_ = std::move(observer);
}

engine::JavaObjectPtr AndroidDevice::activity() {
    if (!activity_) activity_ = std::make_shared<Activity>();
    return activity_;
}

engine::JavaThread& AndroidDevice::uiThread() {
    if (!uiThread_) uiThread_ = std::make_unique<engine::JavaThread>("ui");
    return *uiThread_;
}

}  // namespace plugins::android

/*
 * Decides once, on waking, whether a promotion picture is shown before the game scene. Awake runs
 * Decide, which also queues downloads for later launches; a refusal or a Java failure leads to
 * HandOver, which loads the game scene at once. Otherwise Start loads that scene in the background
 * with its activation held back, and the countdown, the skip button or a tap on the picture
 * releases it through Activate. The show count and last show time written by Start are what Decide
 * reads at the next launch.
 */
#include "game/promo/SplashManager.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/android/AndroidJavaException.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/net/Md5.h"
#include "engine/net/Picture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/CommonTools.h"
#include "game/promo/ClickHelper.h"
#include "game/promo/DownLoadManager.h"
#include "game/promo/GameCenterAndroidUtil.h"
#include "game/promo/VideoManager.h"
#include "game/publisher/TarnwickSDK.h"

namespace GameCenter {
namespace {

using engine::PlayerPrefs;
using Script::Utils::CommonTools;
using Script::Utils::LocalDateTime;

constexpr int kGameScene = 1;

struct Cached {
    // Empty means not asked yet, which differs from an empty string: the library was asked and
    // gave no name or failed.
    std::optional<std::string> packageName;
    std::string label;
};
Cached& C() { return engine::StateResetWithEngine<Cached>(); }

// A picture descriptor: the address, "&", the file's MD5. Without "&" there is no picture, and
// an MD5 that is not 32 lower-case hexadecimal characters cannot match any file either.
struct Descriptor {
    std::string url;
    std::string md5;
    bool valid = false;
};

Descriptor Split(const std::string& text) {
    // The first "&" divides the text, so an address that itself contains "&" leaves extra
    // characters in the MD5 part. That part then fails the check and the descriptor counts as no
    // picture.
    const size_t amp = text.find('&');
    if (amp == std::string::npos) return {};
    Descriptor d{text.substr(0, amp), text.substr(amp + 1), false};
    d.valid = !d.url.empty() && engine::net::IsMd5Hex(d.md5);
    return d;
}

// The last show time as it is stored: month/day/year hours:minutes:seconds, local time.
std::string Format(LocalDateTime t) {
    // Splits the time into whole days and the rest of the day, rounding down to seconds. With a
    // four-digit year the text has 19 characters, which fits the buffer, and Parse reads the same
    // layout back.
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d",
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return text;
}

std::optional<LocalDateTime> Parse(const std::string& text) {
    unsigned month = 0, day = 0;
    int year = 0, h = 0, m = 0, s = 0;
    char tail = 0;
    // The final %c matches only when something follows the seconds. A complete text gives exactly
    // 6 conversions, a cut one fewer, and one with trailing characters 7, so both faulty forms are
    // refused.
    if (std::sscanf(text.c_str(), "%u/%u/%d %d:%d:%d%c", &month, &day, &year, &h, &m, &s, &tail) !=
        6)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                                          std::chrono::day(day)};
    // ok() refuses impossible days such as 30 February, which the number scan alone would accept.
    if (!ymd.ok() || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    const auto days = std::chrono::local_days(ymd);
    return LocalDateTime(days.time_since_epoch()) + std::chrono::hours(h) +
           std::chrono::minutes(m) + std::chrono::seconds(s);
}

unsigned DayOfMonth(LocalDateTime t) {
    return static_cast<unsigned>(
        std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t)}.day());
}

// A downloaded picture into an image ("file://" and the path), at its own size when asked.
bool LoadPicture(engine::RawImage& image, const std::string& path, bool nativeSize) {
    std::string error;
    // The image is touched only after a successful load, so on failure it keeps its old texture
    // and the caller decides whether to hide it.
    auto texture = engine::net::LoadPictureFile(path, &error);
    if (!texture) {
        engine::Debug::LogWarning("SplashManager: file://" + path + ": " + error);
        return false;
    }
    image.texture = std::move(texture);
    if (nativeSize) image.SetNativeSize();
    return true;
}

}  // namespace

const std::string& SplashManager::packageName() {
    Cached& c = C();
    if (!c.packageName) {
        try {
            c.packageName = engine::AndroidJavaClass(SplashCloudControlName)
                                .CallStatic<std::string>("getPackageName");
        } catch (const engine::AndroidJavaException& e) {
            engine::Debug::LogWarning(std::string("SplashManager: getPackageName failed: ") +
                                      e.what());
            // A failure is remembered as an empty name, so later calls do not go through the
            // failing bridge again.
            c.packageName = std::string();
        }
    }
    return *c.packageName;
}

const std::string& SplashManager::Label() { return C().label; }

bool SplashManager::ShowIfCarried(engine::GameObject* parent) {
    // A missing setting counts as off. After a true answer the caller must not open the game
    // scene, even if Awake has already handed over, or it would be loaded twice.
    if (!engine::Settings::GetBool(kSetting, false)) return false;
    auto prefab = engine::Resources::Load<engine::GameObject>(kPrefab);
    if (!prefab) {
        engine::Debug::LogError(std::string("SplashManager: ") + kPrefab + " is missing");
        return false;
    }
    // Known by its resource's name, so scenarios and tests find "Canvas/PromoSplash".
    engine::GameObject* splash =
        engine::Instantiate(prefab.get(), parent ? parent->transform() : nullptr);
    if (splash) splash->setName(prefab->name());
    return true;
}

void SplashManager::Awake() {
    // The library's calls fail inside the Java bridge when it is missing: the game goes on.
    bool stays = false;
    try {
        stays = Decide();
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning(std::string("SplashManager: the recommendation library "
                                              "failed: ") +
                                  e.what());
        stays = false;
    }
    // This one exit covers both a refusal and an exception, so the player is never left in the
    // start scene.
    if (!stays) HandOver();
}

bool SplashManager::Decide() {
    _splashCloudControl = std::make_shared<engine::AndroidJavaClass>(SplashCloudControlName);
    const engine::AndroidJavaClass& control = *_splashCloudControl;
    namespace fs = std::filesystem;
    const fs::path data(engine::Application::persistentDataPath());
    _splashName = (data / "splash.png").string();
    _buttonName = (data / "button.png").string();

    // The library is given the screen width to choose the splash picture; the button picture is
    // asked for without one.
    const Descriptor splash =
        Split(control.CallStatic<std::string>("splashImageUrl", engine::Screen::width()));
    const Descriptor button = Split(control.CallStatic<std::string>("buttonImageUrl"));
    // A file counts as present only with the MD5 announced now, so a changed picture is downloaded
    // again under the same name.
    const bool splashPresent = splash.valid && DownLoadManager::FileExists(_splashName, splash.md5);
    const bool buttonPresent = button.valid && DownLoadManager::FileExists(_buttonName, button.md5);

    // Downloads come before the consent, interval and cap checks, so a launch that shows nothing
    // can still prepare a later one. A picture queued here is not shown in this run, because
    // splashPresent was settled beforehand.
    if (control.CallStatic<bool>("getSplashLoadEnable") &&
        !GameCenterAndroidUtil::IsInstalled(packageName())) {
        // The task carries the descriptor's MD5, so a wrong picture never takes the name.
        if (!splashPresent && splash.valid) {
            _splashImageIsDownloading = true;
            auto task = std::make_shared<DownloadTask>(
                DownloadTask{_splashName, splash.url, splash.md5, {}});
            // Captures nothing and uses only static members, so it can run after the splash is
            // gone. Label is read when the download ends and is still empty if Decide has not
            // reached getLabel by then.
            task->OnDownloadCompelete = [](const DownloadTask&) {
                ClickHelper::LogEvent("gc_30005", std::nullopt, packageName(), Label());
            };
            DownLoadManager::GetInstance()->DownLoadFile(task);
        }
        if (!buttonPresent && button.valid)
            DownLoadManager::GetInstance()->DownLoadFile(std::make_shared<DownloadTask>(
                DownloadTask{_buttonName, button.url, button.md5, {}}));
    }

    // Stands before the refusals below, so the trailers are requested whether or not the splash
    // stays.
    VideoManager::GetVideo();

    // Once the key is stored, neither region nor consent is asked again. A refusal stores nothing,
    // so the question is repeated at the next launch.
    if (!PlayerPrefs::HasKey(GdprKey)) {
        if (TarnwickSDK::IsEurope() && !TarnwickSDK::IsPersonalizedAdAgree()) return false;
        PlayerPrefs::SetInt(GdprKey, 1);
    }

    const int64_t sinceInstallMs =
        engine::Clock::NowMs() - GameCenterAndroidUtil::GetFirstInstallTime();
    // One day is 86,400,000 ms. The first factor is widened so the product is computed in 64 bits;
    // in 32 bits it would overflow from 25 days on.
    if (sinceInstallMs < int64_t{newUserProtectionNumber} * 24 * 3600 * 1000) return false;
    const LocalDateTime now = CommonTools::LocalNow();

    // Kept in the member because Countdown later counts it down. Zero or less leaves no time to
    // show anything and refuses the splash.
    _stayTime = control.CallStatic<int>("getStayTime");
    if (!control.CallStatic<bool>("getSplashShowEnable") || _stayTime <= 0) return false;

    const int interval = control.CallStatic<int>("getShowInterval");
    if (PlayerPrefs::HasKey(SplashLastShowTimeKey)) {
        const std::string stored = PlayerPrefs::GetString(SplashLastShowTimeKey);
        if (const auto last = Parse(stored)) {
            // An interval of 0 or less switches this rule off. With 20 minutes, a splash at 23:50
            // allows the next at 00:10, and the changed day number then sets the show count back
            // to 0.
            if (interval > 0 && now - *last < std::chrono::minutes(interval)) return false;
            if (DayOfMonth(now) != DayOfMonth(*last)) PlayerPrefs::SetInt(SplashShowTimesKey, 0);
        } else {
            // A value this game did not write: treated as no earlier splash, never a crash.
            engine::Debug::LogWarning("SplashManager: unreadable last show time \"" + stored +
                                      "\"");
            PlayerPrefs::SetInt(SplashShowTimesKey, 0);
        }
    }
    const int cap = control.CallStatic<int>("getMaxShowTimes");
    // A cap of 0 or less means no limit. With a cap of 3, stored counts 0, 1 and 2 pass and 3
    // refuses.
    if (cap > 0 && PlayerPrefs::GetInt(SplashShowTimesKey, 0) >= cap) return false;

    C().label = control.CallStatic<std::string>("getLabel");
    // Reported once the rules allow a splash, even if its picture turns out to be missing;
    // gc_30002 in Start marks one that is really shown.
    ClickHelper::LogEvent("gc_30001", std::nullopt, packageName(), Label());
    if (!splashPresent || _splashImageIsDownloading || !SplashImage) return false;

    // The main picture is essential, so a failed load gives up the splash. The button picture
    // below is optional and is merely hidden when absent or unreadable.
    if (!LoadPicture(*SplashImage, _splashName, false)) return false;
    if (auto* tap = SplashImage->GetComponent<engine::Button>())
        tap->onClick.AddListener(engine::Ref<engine::Object>(this), [this] { OnSplashClick(); });
    if (ButtomImage) {
        if (buttonPresent) {
            if (auto* rt = ButtomImage->rectTransform())
                rt->setAnchoredPosition(
                    {0, static_cast<float>(control.CallStatic<int>("getButtonMarginBottom"))});
            if (!LoadPicture(*ButtomImage, _buttonName, true))
                ButtomImage->gameObject()->SetActive(false);
        } else {
            ButtomImage->gameObject()->SetActive(false);
        }
    }
    // Set last, so a refusal or exception above leaves it false and Start does nothing.
    _showing = true;
    return true;
}

void SplashManager::HandOver() {
    _showing = false;
    // Marks the splash as finished, so skip and picture taps arriving before the scene changes
    // have no effect.
    _done = true;
    engine::Engine::Get().LoadScene(kGameScene);
}

void SplashManager::Start() {
    if (!_showing) return;
    if (sponsoredText)
        sponsoredText->text = engine::Settings::GetString("app.productName", "") + " Family";
    ClickHelper::LogEvent("gc_30002", std::nullopt, packageName(), Label());
    _async = engine::Engine::Get().LoadSceneAsync(kGameScene);
    // Holds the loaded scene back; without this it could replace the splash as soon as loading
    // ends.
    _async->allowSceneActivation = false;
    // The skip button is the parent of the countdown text. Without one, the splash ends by the
    // countdown or a tap on the picture.
    if (CountdownText && CountdownText->gameObject()->transform()->parent())
        if (auto* skip = CountdownText->gameObject()
                             ->transform()
                             ->parent()
                             ->gameObject()
                             ->GetComponent<engine::Button>())
            skip->onClick.AddListener(engine::Ref<engine::Object>(this), [this] { OnSkip(); });
    // Started after _async is set, because Activate marks the splash done even when it has no
    // operation to release.
    StartCoroutine(Countdown());
    // Counted here and not in Decide, so only splashes that appeared use up the cap. The interval
    // runs from the moment of showing, not from the end of the countdown.
    PlayerPrefs::SetInt(SplashShowTimesKey, PlayerPrefs::GetInt(SplashShowTimesKey, 0) + 1);
    PlayerPrefs::SetString(SplashLastShowTimeKey, Format(CommonTools::LocalNow()));
}

void SplashManager::ShowSeconds(int seconds) {
    if (CountdownText) CountdownText->text = std::to_string(seconds);
}

engine::Routine SplashManager::Countdown() {
    // A stay time of 3 shows 3, 2 and 1 for a second each, then 0 as the scene is released. The
    // member itself is counted down, so stayTime() gives what remains.
    while (_stayTime > 0) {
        ShowSeconds(_stayTime);
        --_stayTime;
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    ShowSeconds(0);
    Activate();
}

void SplashManager::Activate() {
    // Countdown, skip and picture tap can all arrive here, and the countdown keeps running after a
    // tap; the first one wins and the rest do nothing.
    if (_done) return;
    _done = true;
    if (_async) _async->allowSceneActivation = true;
}

void SplashManager::OnSkip() {
    // Tested before the report, so repeated taps log one skip at most.
    if (_done) return;
    ClickHelper::LogEvent("gc_30004", std::nullopt, packageName(), Label());
    Activate();
}

void SplashManager::OnSplashClick() {
    if (_done || !_splashCloudControl) return;
    std::string link;
    try {
        link = _splashCloudControl->CallStatic<std::string>("getClickLink");
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning(std::string("SplashManager: getClickLink failed: ") + e.what());
        // With a failed call or an empty link the splash stays and the countdown goes on as if
        // nothing was tapped.
        return;
    }
    if (link.empty()) return;
    ClickHelper::RecordClickTime(packageName(), 2);
    const int result = GameCenterAndroidUtil::OpenUrl(link);
    ClickHelper::LogEvent("gc_30003", std::nullopt, packageName(), Label(), std::to_string(result));
    // Follows whatever the result of OpenUrl, so a link that could not be opened still leads on to
    // the game.
    Activate();
}

}  // namespace GameCenter

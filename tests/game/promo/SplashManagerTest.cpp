/*
 * These tests drive the splash from its rules document to the change of scene. A test sets the
 * clock, the stored pictures and the saved preferences, and Decide then serves the rules, waits
 * for the library to have them and runs the start-up's ShowIfCarried. The outcome is read from
 * showing(), the active scene (0 while the splash holds the start, 1 once the game scene is
 * loaded), the server's request counts and the analytics log. Restart keeps the data folder, so
 * loops over several cases must clear pictures and preferences themselves.
 */
#include "game/promo/SplashManager.h"

#include <stb_image_write.h>

#include <algorithm>
#include <functional>

#include "PromoFixture.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/promo/DownLoadManager.h"

namespace promo_test {
namespace {

using engine::PlayerPrefs;
using GameCenter::SplashManager;

constexpr const char* kPackage = "com.example.promoted";
// 86,400,000 ms. The table test also uses it as a modulus to find midnight, which works because
// the fixture sets the local offset to zero.
constexpr int64_t kDayMs = 24 * 3600 * 1000;

// Encodes a plain w by h picture in memory. The pixels are RGBA with all bytes at 255 except red,
// so r = 200 gives (200, 255, 255, 255). Different sizes and reds give the two pictures different
// bytes and therefore different MD5 keys.
std::string Png(int w, int h, uint8_t r) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = r;
    std::string out;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // output string through ctx. It appends, because the encoder may deliver the file in several
    // pieces.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

class SplashManagerTest : public PromoTest {
  protected:
    // The base goes first because it starts the server that Rules and Descriptor take their
    // addresses from. Restart calls SetUp virtually, so this override also runs for every later
    // case of a loop.
    void SetUp() override {
        PromoTest::SetUp();
        // With no offset, local days begin at UTC midnight, so the day arithmetic in the cases and
        // the text made by At agree with the game's clock on any machine.
        engine::Clock::SetLocalOffsetSeconds(0);
        splashPng = Png(54, 96, 200);
        bannerPng = Png(54, 12, 40);
        // The server's handlers read the same map on their own threads, so the pictures are added
        // under its lock.
        std::lock_guard lock(served_->mu);
        served_->files["splash.png"] = splashPng;
        served_->files["button.png"] = bannerPng;
    }
    // A stay of 3 seconds, at least 30 minutes between splashes and at most 2 a day. Only the
    // splash picture's descriptor varies, so a test can spoil it while the button's stays well
    // formed. Call it anew after Restart, since the new server may have another address.
    json Rules(const std::string& image) const {
        return {
            {"splash",
             {{"showEnable", true},
              {"loadEnable", true},
              {"stayTime", 3},
              {"showInterval", 30},
              {"maxShowTimes", 2},
              {"image", image},
              {"button", server_->Url("/files/button.png") + "&" + engine::net::Md5Hex(bannerPng)},
              {"packageName", kPackage},
              {"label", "S1"},
              {"buttonMarginBottom", 60},
              {"clickLink", std::string("market://details?id=") + kPackage}}}};
    }
    // The form the rules use for a file: its address, an ampersand, then the MD5 of its bytes in
    // hex.
    std::string Descriptor() const {
        return server_->Url("/files/splash.png") + "&" + engine::net::Md5Hex(splashPng);
    }
    // Puts both pictures where an earlier run would have left them. They are the very bytes whose
    // MD5s the rules name, so the game can accept them without a request.
    void Downloaded() const {
        std::ofstream(fs::path(h.dataFolder()) / "splash.png", std::ios::binary) << splashPng;
        std::ofstream(fs::path(h.dataFolder()) / "button.png", std::ios::binary) << bannerPng;
    }
    // The rules in force, the clock moved past the first day unless asked, then the splash put
    // into the start scene as the start-up does.
    SplashManager* Decide(const json& rules) {
        // The rules must be in place before the question below, because that question starts the
        // fetch. The caller sets the clock beforehand; nothing here moves it.
        SetRules(rules);
        engine::AndroidJavaClass(SplashManager::SplashCloudControlName)
            .CallStatic<bool>("getSplashShowEnable");
        WaitForRules();
        // The splash is off unless this setting is on. OffByDefault relies on that by never
        // calling Decide.
        engine::Settings::Override(SplashManager::kSetting, "true");
        // True means that the start-up carries a splash, not that it is visible: it is expected
        // even where the rules refuse. Callers therefore check showing() on the returned object.
        EXPECT_TRUE(SplashManager::ShowIfCarried(nullptr));
        return engine::FindObjectOfType<SplashManager>(true);
    }
    // Turns milliseconds since the epoch into the stored text, dropping the fraction of a second:
    // 1,700,000,000,000 becomes "11/14/2023 22:13:20".
    static std::string At(int64_t ms) {
        // The stored form: month/day/year hours:minutes:seconds (UTC here: offset 0).
        const std::time_t t = static_cast<std::time_t>(ms / 1000);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &tm);
        return text;
    }

    // Kept so that the served files, the files on disk and the MD5s in the rules all come from the
    // same bytes.
    std::string splashPng, bannerPng;
};

// Each case arranges one state, runs a start and checks three things: whether the splash shows,
// how many picture requests went out and which scene is active afterwards.
TEST_F(SplashManagerTest, TheRulesDecideWhetherTheSplashShows) {
    const int64_t installed = kInstalledMs;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool shows;
        int downloads;  // picture requests made
    };
    // Three days on is 22:13:20 UTC, well past the first day. The 10 and 31 minute cases below
    // therefore stay within one calendar day, and only the interval of 30 minutes separates them.
    const int64_t later = installed + 3 * kDayMs;
    const Case cases[] = {
        {"first day after installation",
         [&] {
             // 23 hours after installation is still inside the first day. The pictures are
             // present, so their absence cannot be the reason for the refusal.
             h.clock().SetMs(installed + 23 * 3600000);
             Downloaded();
         },
         false, 0},
        {"last splash 10 minutes ago",
         [&] {
             h.clock().SetMs(later);
             Downloaded();
             PlayerPrefs::SetString(SplashManager::SplashLastShowTimeKey, At(later - 10 * 60000));
             PlayerPrefs::SetInt(SplashManager::SplashShowTimesKey, 1);
         },
         false, 0},
        {"last splash 31 minutes ago, under the cap",
         [&] {
             h.clock().SetMs(later);
             Downloaded();
             PlayerPrefs::SetString(SplashManager::SplashLastShowTimeKey, At(later - 31 * 60000));
             PlayerPrefs::SetInt(SplashManager::SplashShowTimesKey, 1);
         },
         true, 0},
        {"two splashes today, cap 2",
         [&] {
             // later % kDayMs is 80,000,000 ms (22:13:20), so subtracting it gives midnight and
             // the clock reads 20:00. The last splash at 19:00 is the same day and beyond the 30
             // minutes, which leaves the cap of 2 as the only reason to refuse.
             h.clock().SetMs(later - later % kDayMs + 20 * 3600000);
             Downloaded();
             PlayerPrefs::SetString(SplashManager::SplashLastShowTimeKey,
                                    At(h.clock().NowMs() - 3600000));
             PlayerPrefs::SetInt(SplashManager::SplashShowTimesKey, 2);
         },
         false, 0},
        {"two splashes yesterday, cap 2: the counter starts over",
         [&] {
             // The clock reads 01:00 and the last splash was at 23:00 the evening before. Only two
             // hours have passed, so it is the change of date, not a full 24 hours, that resets
             // the count.
             h.clock().SetMs(later - later % kDayMs + 3600000);
             Downloaded();
             PlayerPrefs::SetString(SplashManager::SplashLastShowTimeKey,
                                    At(h.clock().NowMs() - 2 * 3600000));
             PlayerPrefs::SetInt(SplashManager::SplashShowTimesKey, 2);
         },
         true, 0},
        {"no picture downloaded yet: fetched, shown next time", [&] { h.clock().SetMs(later); },
         false, 2},
        {"the promoted game is installed: no download, the old picture shows",
         [&] {
             h.clock().SetMs(later);
             Downloaded();
             // With the button's picture missing there is something to fetch, so zero requests
             // show that the installed game stops the download. The splash picture is still on
             // disk and can show.
             std::filesystem::remove(fs::path(h.dataFolder()) / "button.png");
             Install(kPackage);
         },
         true, 0},
        {"Europe without consent, gate never passed",
         [&] {
             h.clock().SetMs(later);
             Downloaded();
             engine::Settings::Override("publisher.isEurope", "true");
         },
         false, 0},
        {"Europe without consent, gate passed before",
         [&] {
             h.clock().SetMs(later);
             Downloaded();
             engine::Settings::Override("publisher.isEurope", "true");
             // The only difference from the case before: the stored mark of a passed gate lets the
             // splash show although the setting still says Europe.
             PlayerPrefs::SetInt(SplashManager::GdprKey, 1);
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        auto served = [&] { return served_->Gets("splash.png") + served_->Gets("button.png"); };
        // The request counts live in served_, which outlasts Restart, so each case compares
        // against its own starting value.
        const int before = served();
        SplashManager* splash = Decide(Rules(Descriptor()));
        ASSERT_TRUE(splash);
        EXPECT_EQ(splash->showing(), c.shows);
        // The downloads may be queued a few frames late: wait until every expected one was
        // asked for and has been reported, and nothing is on its way.
        auto reported = [] {
            // The log is deleted by Restart, so this count needs no starting value. Two downloads
            // still give one gc_30005, because only the splash picture's arrival sends it.
            const auto names = PromoEventNames();
            return std::count(names.begin(), names.end(), "gc_30005");
        };
        Pump([&] {
            return GameCenter::DownLoadManager::_downloadTasks().empty() &&
                   served() - before >= c.downloads && reported() >= (c.downloads ? 1 : 0);
        });
        EXPECT_EQ(served() - before, c.downloads);
        // The splash picture's arrival is reported; the files took their names.
        EXPECT_EQ(reported(), c.downloads ? 1 : 0);
        if (c.downloads) {
            // Checks the content as well as the name: the file must match the MD5 from the
            // descriptor.
            EXPECT_TRUE(GameCenter::DownLoadManager::FileExists(
                (fs::path(h.dataFolder()) / "splash.png").string(),
                engine::net::Md5Hex(splashPng)));
        }
        h.Step(3);
        // Handed over at once, or holding the game scene back while it shows.
        EXPECT_EQ(engine::Engine::Get().activeScene(), c.shows ? 0 : 1);
        Restart();
        engine::Clock::SetLocalOffsetSeconds(0);
        plugins::android::AndroidDevice::Get().Uninstall(kPackage);
        // The data folder survives Restart, so pictures left here would spoil the case that
        // expects none. The preferences go for the same reason: they hold the last time, the count
        // and the consent mark.
        std::filesystem::remove(fs::path(h.dataFolder()) / "splash.png");
        std::filesystem::remove(fs::path(h.dataFolder()) / "button.png");
        PlayerPrefs::DeleteAll();
    }
}

// One descriptor has no key at all, the other a path in its place. Valid pictures are already on
// disk and the first day is over, so the bad descriptor alone must keep the splash away.
TEST_F(SplashManagerTest, ADescriptorWithoutItsMd5FetchesNothingAndShowsNothing) {
    h.clock().AdvanceMs(3 * kDayMs);
    Downloaded();
    for (const std::string& image : {server_->Url("/files/splash.png"),
                                     server_->Url("/files/splash.png") + "&../../user.db"}) {
        SplashManager* splash = Decide(Rules(image));
        ASSERT_TRUE(splash);
        EXPECT_FALSE(splash->showing()) << image;
        h.Step(10);
        EXPECT_EQ(served_->Gets("splash.png"), 0) << image;
        // It handed over: the game scene's load took it away.
        EXPECT_FALSE(engine::FindObjectOfType<SplashManager>(true)) << image;
    }
}

// Runs the same splash twice, ended first by the skip button and then by a tap on the picture, and
// compares the analytics of the two endings.
TEST_F(SplashManagerTest, TheSplashCountsDownRecordsItselfAndASkipOrATapEndsIt) {
    h.clock().AdvanceMs(3 * kDayMs);
    // An app under the store's package name that answers VIEW intents for https. The tap round
    // expects if_gpstore_s to be "1" with it installed.
    Install("com.android.vending", {{"android.intent.action.VIEW", {"https"}, "", {}, "Store"}});
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "skip");
        Downloaded();
        SplashManager* splash = Decide(Rules(Descriptor()));
        ASSERT_TRUE(splash && splash->showing());
        // One frame lets the splash fill in its texts and save its count and time before they are
        // read.
        h.Step(1);
        EXPECT_EQ(splash->CountdownText->text, "3");
        EXPECT_EQ(splash->sponsoredText->text,
                  engine::Settings::GetString("app.productName", "") + " Family");
        EXPECT_EQ(splash->SplashImage->texture->width, 54);
        EXPECT_EQ(splash->ButtomImage->rectTransform()->anchoredPosition().y, 60);
        EXPECT_EQ(PlayerPrefs::GetInt(SplashManager::SplashShowTimesKey), 1);
        EXPECT_EQ(PlayerPrefs::GetString(SplashManager::SplashLastShowTimeKey),
                  At(engine::Clock::NowMs()));
        // Slightly more than a second, so the 3 has surely become 2 while the splash still holds
        // the scene.
        h.StepSeconds(1.05f);
        EXPECT_EQ(splash->CountdownText->text, "2");
        EXPECT_EQ(engine::Engine::Get().activeScene(), 0);

        if (tap)
            splash->SplashImage->GetComponent<engine::Button>()->Press();
        else
            splash->CountdownText->transform()
                ->parent()
                ->gameObject()
                ->GetComponent<engine::Button>()
                ->Press();
        h.Step(3);
        EXPECT_EQ(engine::Engine::Get().activeScene(), 1);
        // Both rounds share the first two events; the last one tells a tap (gc_30003) from a skip
        // (gc_30004). The whole list is compared, so an extra or repeated event fails too.
        const std::vector<std::string> expected =
            tap ? std::vector<std::string>{"gc_30001", "gc_30002", "gc_30003"}
                : std::vector<std::string>{"gc_30001", "gc_30002", "gc_30004"};
        EXPECT_EQ(PromoEventNames(), expected);
        const auto events = PromoEvents();
        EXPECT_EQ(events.back().at("type_s"), "Splash");
        EXPECT_EQ(events.back().at("target_pkg_name_s"), kPackage);
        EXPECT_EQ(events.back().at("game_label_s"), "S1");
        if (tap) {
            EXPECT_EQ(events.back().at("if_gpstore_s"), "1");
            EXPECT_EQ(ClickRecords(), (std::vector<std::pair<std::string, int>>{{kPackage, 2}}));
        }
        // The second round needs an empty log and no stored count, or its exact event list and the
        // count of 1 would not hold.
        Restart();
        h.clock().SetMs(h.clock().NowMs() + kDayMs);
        Install("com.android.vending",
                {{"android.intent.action.VIEW", {"https"}, "", {}, "Store"}});
        PlayerPrefs::DeleteAll();
    }
}

// Nobody presses anything: at 2.9 seconds the 3 second stay is not over, at 3.2 it is. The extra
// frames let the scene change complete.
TEST_F(SplashManagerTest, TheCountdownRunsOutIntoTheGameScene) {
    h.clock().AdvanceMs(3 * kDayMs);
    Downloaded();
    SplashManager* splash = Decide(Rules(Descriptor()));
    ASSERT_TRUE(splash && splash->showing());
    h.StepSeconds(2.9f);
    EXPECT_EQ(engine::Engine::Get().activeScene(), 0);
    h.StepSeconds(0.3f);
    h.Step(3);
    EXPECT_EQ(engine::Engine::Get().activeScene(), 1);
}

// Without the setting that Decide turns on, the start-up gets false and no splash object is
// created.
TEST_F(SplashManagerTest, OffByDefault) {
    EXPECT_FALSE(SplashManager::ShowIfCarried(nullptr));
    EXPECT_FALSE(engine::FindObjectOfType<SplashManager>(true));
}

}  // namespace
}  // namespace promo_test

/*
 * Checks how RecommendLibrary fetches its rules, keeps them in a cache file and hands them out
 * through two Java classes, one for the splash and one for the tilecast. The address comes from
 * the recommend.rulesUrl setting, which has to be overridden before init. InitAndWait then sets a
 * listener, starts the fetch and returns once the callback has had its turn, so the getters can be
 * read straight after it. The listener receives true when the fetch brought rules and false when
 * it failed.
 */
#include "plugins/publisher/RecommendLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/android/AndroidJava.h"
#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LocalHttpServer.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/PublisherStandIns.h"

using namespace engine;
namespace fs = std::filesystem;
using plugins::publisher::kSplashCloudControl;
using plugins::publisher::kTilecastCloudV5;
using plugins::publisher::RecommendLibrary;

namespace {

// Serves both as the service's answer and as the content of a cache file, since the two share one
// format. Several values differ from the defaults on purpose: without rules showEnable reads
// false, the tilecast reads 0 and its info is empty, so a getter that ignored the document would
// be noticed.
const char* kRules = R"({
  "splash": {"showEnable": true, "loadEnable": true, "stayTime": 4, "showInterval": 10,
             "maxShowTimes": 5, "image": "http://127.0.0.1:1/s.png&0123456789abcdef0123456789abcdef",
             "packageName": "com.example.other", "label": "L1", "buttonMarginBottom": 40,
             "clickLink": "market://details?id=com.example.other"},
  "tilecast": {"enable": true, "playerIntervalTimes": 0, "label": "T1",
               "videos": [{"video_url": "http://127.0.0.1:1/v.mp4&0123456789abcdef0123456789abcdef",
                           "pkg_url": "market://details?id=com.example.other",
                           "text_title": "Other", "package_name": "com.example.other"}]}
})";

// The game's side of the callback, as a test sees it: which value came, on which thread.
class Listener : public AndroidJavaProxy {
  public:
    Listener() : AndroidJavaProxy(plugins::publisher::kTilecastInterface) {
        On("getSqinfoState", [this](bool fresh) {
            // The callback arrives on the library's thread while the test owns the object, so both
            // sides take mu before they touch states or thread.
            std::lock_guard lock(mu);
            states.push_back(fresh);
            thread = std::this_thread::get_id();
        });
    }
    std::mutex mu;
    std::vector<bool> states;
    std::thread::id thread;
};

class RecommendLibraryTest : public test::EngineTest {
  protected:
    void SetUp() override {
        plugins::RegisterAndroidFrameworkStandIns();
        plugins::RegisterPublisherStandIns();
    }
    static AndroidJavaClass Splash() { return AndroidJavaClass(kSplashCloudControl); }
    static AndroidJavaClass Tilecast() { return AndroidJavaClass(kTilecastCloudV5); }

    // init with a listener, then waits for the fetch and the callback.
    std::shared_ptr<Listener> InitAndWait() {
        auto listener = std::make_shared<Listener>();
        // Set before init, so that the callback this init leads to finds its listener.
        Tilecast().CallStatic("setTilecastCloudInterListener", listener);
        Tilecast().CallStatic(
            "init",
            AndroidJavaClass(kAndroidPlayerClass).GetStatic<AndroidJavaObject>("currentActivity"));
        // Frames have to keep running while the fetch is under way, so this pumps the harness
        // instead of blocking.
        EXPECT_TRUE(test::PumpUntil(
            h, [] { return !RecommendLibrary::fetching(); }, 5));
        // The end of the fetch does not mean the callback has run yet. Waiting for the library's
        // thread as well makes the listener's states complete when it is returned.
        RecommendLibrary::WaitForLibraryThread();
        return listener;
    }
};

TEST_F(RecommendLibraryTest, RulesComeFromTheServiceAndTheCallbackFromTheLibrarysThread) {
    test::LocalHttpServer server([](httplib::Server& s) {
        s.Get("/rules", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kRules, "application/json");
        });
    });
    Settings::Override("recommend.rulesUrl", server.Url("/rules"));
    auto listener = InitAndWait();
    {
        std::lock_guard lock(listener->mu);
        // Exactly one callback: a second one, or a false before the true, would fail this
        // comparison.
        EXPECT_EQ(listener->states, std::vector<bool>{true});
        EXPECT_NE(listener->thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(Splash().CallStatic<bool>("getSplashShowEnable"));
    EXPECT_EQ(Splash().CallStatic<int>("getStayTime"), 4);
    EXPECT_EQ(Splash().CallStatic<int>("getShowInterval"), 10);
    // The part after the "&" belongs to the value and must come through unchanged.
    EXPECT_EQ(Splash().CallStatic<std::string>("splashImageUrl", 1080),
              "http://127.0.0.1:1/s.png&0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Splash().CallStatic<std::string>("getClickLink"),
              "market://details?id=com.example.other");
    // A boolean in the rules, but an int on the Java side: true reads as 1.
    EXPECT_EQ(Tilecast().CallStatic<int>("getTilecastEnable"), 1);
    EXPECT_EQ(Tilecast().CallStatic<int>("getPlayerIntervalTimes"), 0);
    // The info is JSON text, not an object, and holds an array with an entry for the one video in
    // the rules.
    const auto info = nlohmann::json::parse(
        Tilecast().CallStatic<std::string>("getTilecastInfo", AndroidJavaObject(),
                                           std::string("com.gapshot.game"), std::string("1.0.0")));
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0]["text_title"], "Other");
    // A successful fetch leaves the file that a later run falls back on, as the next test shows.
    EXPECT_TRUE(fs::exists(fs::path(h.dataFolder()) / RecommendLibrary::kCacheFile));
}

TEST_F(RecommendLibraryTest, AnUnreachableServiceLeavesTheCacheOrTheDefaults) {
    // Nothing listens on the port of a server that has gone.
    std::string gone;
    {
        // The server lives only inside this block. Its address is kept, but by the time of the
        // fetch the connection is refused.
        test::LocalHttpServer server([](httplib::Server&) {});
        gone = server.Url("/rules");
    }
    Settings::Override("recommend.rulesUrl", gone);
    auto listener = InitAndWait();
    {
        std::lock_guard lock(listener->mu);
        // A failed fetch still calls the listener, once, so a game waiting for the callback is not
        // left hanging.
        EXPECT_EQ(listener->states, std::vector<bool>{false});
    }
    EXPECT_FALSE(Splash().CallStatic<bool>("getSplashShowEnable"));
    EXPECT_EQ(Tilecast().CallStatic<int>("getTilecastEnable"), 0);
    EXPECT_EQ(Tilecast().CallStatic<std::string>("getTilecastInfo", AndroidJavaObject(),
                                                 std::string("a"), std::string("b")),
              "");

    // A cache from an earlier run answers instead of the defaults.
    const std::string folder = h.dataFolder();
    ResetAll();
    Application::setPersistentDataPath(folder);
    SetUp();
    std::ofstream(fs::path(folder) / RecommendLibrary::kCacheFile) << kRules;
    Settings::Override("recommend.rulesUrl", gone);
    // The fetch fails here too, so the true and the "L1" below can only have come from the cache
    // file.
    InitAndWait();
    EXPECT_TRUE(Splash().CallStatic<bool>("getSplashShowEnable"));
    EXPECT_EQ(Splash().CallStatic<std::string>("getLabel"), "L1");
}

TEST_F(RecommendLibraryTest, HostileRulesKeepTheDefaultsWhereTheyAreWrong) {
    using plugins::publisher::RecommendRules;
    // Text that is not JSON, and JSON whose root is not an object, give no rules at all. Inside an
    // object, a wrong field costs only itself.
    EXPECT_FALSE(RecommendRules::Parse("not json").has_value());
    EXPECT_FALSE(RecommendRules::Parse("[1,2]").has_value());
    // Each field is wrong in its own way: a string for a boolean, 1e12 far above the largest
    // 32-bit int (2147483647), a fraction for a count, a number for a text. Only "label" is well
    // formed.
    auto r = RecommendRules::Parse(R"({"splash": {"showEnable": "yes", "stayTime": 1e12,
        "maxShowTimes": 4.5, "image": 7, "label": "ok"},
        "tilecast": {"enable": 1, "videos": [{"video_url": 3}, {"text_title": "no url"}, 5]}})");
    ASSERT_TRUE(r);
    const RecommendRules defaults;
    EXPECT_EQ(r->splash.showEnable, defaults.splash.showEnable);
    EXPECT_EQ(r->splash.stayTime, defaults.splash.stayTime);
    EXPECT_EQ(r->splash.maxShowTimes, defaults.splash.maxShowTimes);
    EXPECT_EQ(r->splash.image, "");
    EXPECT_EQ(r->splash.label, "ok");
    // The number 1 is not taken for true: enable stays at its default, which is off.
    EXPECT_EQ(r->tilecast.enable, defaults.tilecast.enable);
    // All three entries are dropped: one has a number for its URL, one has no URL, and one is not
    // an object.
    EXPECT_TRUE(r->tilecast.videos.empty());
}

}  // namespace

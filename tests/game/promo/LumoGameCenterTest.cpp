/*
 * Drives the game list from its prefab against a publisher service running in the test, up to the
 * tap that opens a store page. SetUp starts the service, points the list's base address at it and
 * instantiates the prefab. A test writes the service's answer with Answer, calls Open to show the
 * list and wait for it, then reads objects, analytics events and started activities. Further tests
 * cover broken servers, the button bar, the game id and the opening of links.
 */
#include "game/promo/LumoGameCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageData.h"
#include "game/promo/GameCenterAndroidUtil.h"
#include "game/promo/GameCenterButton.h"
#include "game/promo/GameCenterButtonBar.h"
#include "game/promo/GameCenterManager.h"
#include "game/promo/LumoGameCenterListItem.h"
#include "game/setup/GameSetup.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "plugins/publisher/RecommendLibrary.h"
#include "tools/publisher-service/PublisherService.h"

using namespace engine;
using namespace GameCenter;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Scene paths looked up by name; they hold only while the instance is called "GameCenter", as
// SetUp names it.
const std::string kList = "GameCenter/GameCenterCanvas/Window/List";
const std::string kRows = kList + "/GameCenterObject/listView/Viewport/Content";

json Entry(const std::string& name, const std::string& package) {
    return {{"_id", name},
            {"type", "game"},
            {"module", 1},
            {"order", 1},
            {"state", 1},
            {"link", ""},
            {"channel", "t"},
            {"game",
             {{"name", name},
              {"package", package},
              {"link", "market://details?id=" + package},
              {"appid", "1"},
              {"state", 1},
              {"_id", name},
              {"icon", "{base}/files/icon1.png"},
              {"desc", name + " desc"},
              {"image", "{base}/files/hot1.png"}}}};
}

// Fixture with the whole list on screen and a running service behind it. Each test starts with the
// list's prefab instantiated and one frame stepped.
class GameListTest : public test::EngineTest {
  protected:
    void SetUp() override {
        SetupGame();
        Settings::Override("app.identifier", "com.gapshot.game");
        Settings::Override("publisher.clientId", "c1");
        // The device and the app.identifier setting are given the same package, the one that the
        // entry "Self" uses in the order test.
        plugins::android::AndroidDevice::Get().SetOwnPackage("com.gapshot.game");
        folder = h.dataFolder() + "/service";
        std::string error;
        ASSERT_TRUE(publisher_service::WriteSampleFolder(folder, &error)) << error;
        service = std::make_unique<publisher_service::PublisherService>(
            publisher_service::ServiceConfig{folder, "k%m!r*t+"});
        ASSERT_GT(service->Start(), 0);
        // The address is asked for after Start has succeeded, and it is set before the prefab
        // wakes.
        Settings::Override(LumoGameCenter::kBaseUrlSetting, service->BaseUrl() + "/");
        // The list's header and status are translated: the table gives their English texts.
        const auto texts = engine::Resources::LoadText("JsonData/LanguageData");
        ASSERT_TRUE(texts.has_value());
        ASSERT_TRUE(Quorl_Framework::LanguageData::Instance().SetData(*texts, error)) << error;
        auto prefab = PrefabLibrary::Load("prefabs/ui/GameCenter");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        GameObject* go = Instantiate(prefab.value().get());
        // The paths in kList begin with this name, so without it h.Object would not find the list.
        go->setName("GameCenter");
        h.Step(1);
        ASSERT_NE(GameCenterManager::Instance(), nullptr);
    }
    // Stops the service while the harness still exists, instead of leaving it to the destruction
    // of the members.
    void TearDown() override { service.reset(); }

    // Replaces the service's answer file. A test can call it again between two openings, without
    // restarting the service, to change what the next one shows.
    void Answer(const json& list) {
        std::ofstream(fs::path(folder) / "recommendation.json") << list.dump();
    }
    // Wraps the entries in an answer that reports success; error_code 0 is what separates it from
    // the "refused" answer below.
    static json List(std::vector<json> entries) {
        return {{"traceId", "t"}, {"error_code", 0}, {"error_message", ""}, {"data", entries}};
    }
    // Opens the list and waits for its status line to settle.
    std::string Open() {
        // Closing first makes each call a fresh opening, so a changed answer or base address is
        // used.
        GameCenterManager::Instance()->HindGameCenter();
        h.Step(1);
        EXPECT_TRUE(GameCenterManager::Instance()->ShowGameCenter());
        // The result of the wait is not checked here. If the limit runs out, the line still reads
        // "Loading..." and that text is returned, which fails the caller's comparison.
        test::PumpUntil(
            h,
            [this] {
                return !h.Object(kList + "/StatusText")->activeSelf() ||
                       h.TextAt(kList + "/StatusText") != "Loading...";
            },
            5);
        // An empty result means the status line is hidden, as it is when the list has been filled.
        return h.Object(kList + "/StatusText")->activeSelf() ? h.TextAt(kList + "/StatusText") : "";
    }
    // Names of the logged events in file order. The log is read from its start each time, so the
    // result covers the whole test up to now and not just the last action. Lines of other kinds
    // are skipped.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::ifstream in(plugins::publisher::AnalyticsLog::Path());
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line);
            if (j["event"] == "LogEvent") out.push_back(j["params"][0]["value"]["name_s"]["value"]);
        }
        return out;
    }
    // Null when the path has no object or the object has no list item.
    LumoGameCenterListItem* Item(const std::string& path) const {
        GameObject* go = h.Object(path);
        return go ? go->GetComponent<LumoGameCenterListItem>() : nullptr;
    }

    // The service's data folder; Answer writes into it while the service runs.
    std::string folder;
    std::unique_ptr<publisher_service::PublisherService> service;
};

TEST_F(GameListTest, TheServicesEntriesShowInOrderWithoutTheGameItselfAndATapOpensTheStore) {
    // The second entry has the game's own package and is left out. Of the remaining three, Alpha
    // takes the hot place, Beta becomes item1 and Gamma item2, so rows() holds two.
    Answer(List({Entry("Alpha", "com.a.alpha"), Entry("Self", "com.gapshot.game"),
                 Entry("Beta", "com.b.beta"), Entry("Gamma", "com.c.gamma")}));
    EXPECT_EQ(Open(), "");
    EXPECT_EQ(Item(kList + "/GameCenterObject/HotRecommend")->gameData.name, "Alpha");
    EXPECT_EQ(h.TextAt(kList + "/GameCenterObject/HotRecommend/Description"), "Alpha desc");
    EXPECT_EQ(Item(kRows + "/item1")->gameData.name, "Beta");
    EXPECT_EQ(Item(kRows + "/item2")->gameData.name, "Gamma");
    EXPECT_EQ(Item(kRows + "/item1")->clickName, "gc_10011");
    EXPECT_EQ(LumoGameCenter::rows().size(), 2u);
    // The pictures arrive.
    ASSERT_TRUE(test::PumpUntil(
        h,
        [this] {
            return h.Object(kRows + "/item2/Icon")->activeSelf() &&
                   h.Object(kList + "/GameCenterObject/HotRecommend/Icon")->activeSelf();
        },
        5));
    EXPECT_EQ(h.Object(kRows + "/item2/Icon")->GetComponent<RawImage>()->texture->width, 128);

    ASSERT_TRUE(h.Click(kRows + "/item1"));
    const auto& started = plugins::android::AndroidDevice::Get().started();
    ASSERT_FALSE(started.empty());
    // The entry's market link reaches the device as the store's web address with the same package
    // id.
    EXPECT_EQ(started.back().data, "https://play.google.com/store/apps/details?id=com.b.beta");
    // The last name is the clickName of item1, so the tap is reported after the events of the
    // opening.
    const std::vector<std::string> expected = {"gc_10001", "gc_10004", "gc_10002", "gc_10011"};
    EXPECT_EQ(Events(), expected);

    // One entry at the next opening: only the hot entry, the earlier rows hidden.
    Answer(List({Entry("Solo", "com.s.solo")}));
    EXPECT_EQ(Open(), "");
    EXPECT_EQ(Item(kList + "/GameCenterObject/HotRecommend")->gameData.name, "Solo");
    // The rows are hidden and not destroyed: both paths must still find an object here.
    EXPECT_FALSE(h.Object(kRows + "/item1")->activeSelf());
    EXPECT_FALSE(h.Object(kRows + "/item2")->activeSelf());
}

// Each bad answer must end in a status text with the list hidden. Answers that arrive but cannot
// be used give "Some Error Occurred"; those that fail as a transfer give "Network Error".
TEST_F(GameListTest, HostileAnswersEndInTheStatusLine) {
    // Short enough for the slow answer to be given up well within the wait in Open.
    Settings::Override("net.timeoutSeconds", "1");
    test::LocalHttpServer hostile([](httplib::Server& s) {
        // Registers a handler under the path the list asks for. The middle part is the game id of
        // com.gapshot.game, and the leading name lets one server hold all the cases.
        auto at = [&s](const std::string& name, httplib::Server::Handler fn) {
            s.Post("/" + name + "/comGapshotGame/recommendation/list", std::move(fn));
        };
        using Req = const httplib::Request&;
        using Res = httplib::Response&;
        // The returned handler keeps its own copy of the text, because it runs long after body has
        // returned.
        auto body = [](std::string text) {
            return [text](Req, Res r) { r.set_content(text, "application/json"); };
        };
        at("refused", body(R"({"error_code":3,"error_message":"no","data":[]})"));
        at("malformed", body(R"({"error_code":0,"data":[)"));
        at("wrongtypes", body(R"({"error_code":"0","data":{"a":1}})"));
        at("status500", [](Req, Res r) { r.status = 500; });
        // 5 << 20 is 5,242,880 spaces. The expected status is the network one, not the one for
        // malformed JSON, so the size alone ends the request.
        at("huge", body(std::string(5 << 20, ' ')));
        // Sends 100 bytes, one every 100 ms, about ten seconds in all. Data keeps coming the whole
        // time, so only a limit on the total time of the request can stop it after one second.
        at("trickle", [](Req, Res r) {
            r.set_content_provider(100, "application/json",
                                   [](size_t, size_t, httplib::DataSink& sink) {
                                       std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                       return sink.write(" ", 1);
                                   });
        });
        // A redirect away from HTTP must count as a failed request and not be followed to a local
        // file.
        at("tofile", [](Req, Res r) { r.set_redirect("file:///etc/passwd"); });
    });
    const std::pair<const char*, const char*> cases[] = {
        {"refused", "Some Error Occurred"},
        {"malformed", "Some Error Occurred"},
        {"wrongtypes", "Some Error Occurred"},
        {"status500", "Network Error"},
        {"huge", "Network Error"},
        {"trickle", "Network Error"},
        {"tofile", "Network Error"},
    };
    for (const auto& [name, status] : cases) {
        // For "refused" the list asks for /refused/comGapshotGame/recommendation/list, which is
        // the path registered above.
        Settings::Override(LumoGameCenter::kBaseUrlSetting, hostile.Url("/") + name + "/");
        EXPECT_EQ(Open(), status) << name;
        EXPECT_FALSE(h.Object(kList + "/GameCenterObject")->activeSelf()) << name;
    }
    Application::setInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Open(), "Network Error");
    // Reachability is static state of Application, not of this fixture, so it is put back.
    Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(GameListTest, TheButtonOpensTheListOrTheNativeScreen) {
    auto prefab = PrefabLibrary::Load("prefabs/ui/GameCenterBar");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    GameObject* canvas = h.Object("GameCenter/GameCenterCanvas");
    // The bar becomes a sibling of the canvas, under the same parent.
    GameObject* bar = Instantiate(prefab.value().get(), canvas->transform()->parent());
    bar->setName("GameCenterBar");
    auto* barC = bar->GetComponent<GameCenterButtonBar>();
    auto* button = GameCenterButton::Instance.get();
    ASSERT_TRUE(button && barC);
    EXPECT_TRUE(barC->moving());
    // 0.6 seconds is enough for the slide to finish. The x positions are then compared for
    // equality, so the slide has to end exactly on the target and not merely near it.
    h.StepSeconds(0.6f);
    EXPECT_FALSE(barC->moving());
    EXPECT_EQ(bar->transform()
                  ->Find("GameCenterButton")
                  ->gameObject()
                  ->transformAs<RectTransform>()
                  ->anchoredPosition()
                  .x,
              bar->transform()
                  ->Find("ButtonMoveTarget")
                  ->gameObject()
                  ->transformAs<RectTransform>()
                  ->anchoredPosition()
                  .x);
    // The shaking is seen once the slide is over and has ended 3.1 seconds later.
    EXPECT_TRUE(button->shaking());
    h.StepSeconds(3.1f);
    EXPECT_FALSE(button->shaking());

    button->OnGameCenterClick();
    EXPECT_TRUE(canvas->activeSelf());
    // The list is closed before the native case, so that an active canvas afterwards could only
    // come from the second click.
    GameCenterManager::Instance()->HindGameCenter();
    button->UseNativeGameCenter = true;
    button->OnGameCenterClick();
    EXPECT_FALSE(canvas->activeSelf());
    const auto& started = plugins::android::AndroidDevice::Get().started();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back().handlerActivity, plugins::publisher::kGameCenterActivity);
}

// Parts are split at dots and underscores. In "a.b_c.de" the first part "a" stays as it is
// although it has one letter, "b" and "c" are dropped and "de" becomes "De", giving "aDe".
TEST(GameCenterIdTest, TheGameIdDropsOneLetterPartsAndCapitalisesTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.b_c.de", "aDe"},
        {"com.example.my_game", "comExampleMyGame"},
        {"com.gapshot.game", "comGapshotGame"},
        {"single", "single"},
    };
    for (const auto& [id, gameId] : cases)
        EXPECT_EQ(LumoGameCenter::GameId(id), gameId) << id;
}

// The result is 1 when the store app handles the link, 0 when it opens elsewhere and -1 when the
// address is refused.
TEST_F(GameListTest, OpenUrlTellsWhichAppOpenedTheLink) {
    using plugins::android::InstalledApp;
    auto& device = plugins::android::AndroidDevice::Get();
    EXPECT_EQ(GameCenterAndroidUtil::OpenUrl("market://details?id=com.x"), 0);
    EXPECT_EQ(device.started().back().data, "https://play.google.com/store/apps/details?id=com.x");
    for (const char* bad : {"file:///etc/passwd", "intent://x#Intent;end", ""})
        EXPECT_EQ(GameCenterAndroidUtil::OpenUrl(bad), -1) << bad;
    // Once an app with the store's package accepts web links to play.google.com, the same call
    // that gave 0 above gives 1.
    InstalledApp store;
    store.packageName = GameCenterAndroidUtil::kStorePackage;
    store.filters.push_back({"android.intent.action.VIEW",
                             {"https", "http"},
                             "play.google.com",
                             {},
                             "com.android.vending.AssetBrowserActivity"});
    device.Install(store);
    EXPECT_EQ(GameCenterAndroidUtil::OpenUrl("market://details?id=com.x"), 1);
    EXPECT_EQ(device.started().back().handlerPackage, GameCenterAndroidUtil::kStorePackage);
    EXPECT_TRUE(GameCenterAndroidUtil::IsInstalled(GameCenterAndroidUtil::kStorePackage));
    EXPECT_FALSE(GameCenterAndroidUtil::IsInstalled("com.not.there"));
    EXPECT_FALSE(GameCenterAndroidUtil::IsInstalled(""));
}

}  // namespace

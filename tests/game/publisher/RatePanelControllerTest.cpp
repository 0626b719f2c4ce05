#include "game/publisher/RatePanelController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/setup/EngineSetup.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/FrameworkTypes.h"
#include "game/publisher/EncryptUtil.h"
#include "game/publisher/FeedbackParamUtil.h"
#include "game/publisher/PublisherTypes.h"
#include "game/ui/PromoPaths.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/PublisherStandIns.h"
#include "tools/publisher-service/PublisherService.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Eight bytes, the size of a DES key. The panel enciphers with it and the service is given the
// same one, so the service can read the common code.
const std::string kKey = "k%m!r*t+";
const std::string kClientId = "cid-5ecret";

class RatePanelTest : public test::EngineTest {
  protected:
    // The order matters at the end: the folder must exist before the service is created, and the
    // base URL is taken only once the service has started. Tests that call this again after
    // ResetAll get the default settings back and a new service in place of the old one.
    void SetUp() override {
        SetupEngine();
        plugins::RegisterAndroidFrameworkStandIns();
        plugins::RegisterPublisherStandIns();
        RegisterPublisherTypes();
        RegisterFrameworkTypes();  // the panel's texts are translated
        Settings::Override("feedback.productID", "7");
        Settings::Override("feedback.urlType", "2");
        Settings::Override("feedback.cipherKey", kKey);
        Settings::Override("publisher.clientId", kClientId);
        Settings::Override("app.identifier", "com.gapshot.game");
        Settings::Override("app.version", "1.0.0");
        serviceFolder = h.dataFolder() + "/service";
        fs::create_directories(serviceFolder);
        service = std::make_unique<publisher_service::PublisherService>(
            publisher_service::ServiceConfig{serviceFolder, kKey});
        ASSERT_GT(service->Start(), 0);
        UseService(service->BaseUrl());
    }
    void TearDown() override { service.reset(); }

    // Only the release URL is replaced, which is the one in force while feedback.urlType is "2".
    static void UseService(const std::string& base) {
        Settings::Override("feedback.urls.release", base);
    }
    static RatePanelController* Panel() { return FindObjectOfType<RatePanelController>(true); }
    // Waits up to three seconds for a panel that is ready and no longer sliding. Clicks in these
    // tests come after this, since the panel moves while it slides.
    bool Settle() {
        return test::PumpUntil(
            h, [] { return Panel() && Panel()->ready() && !Panel()->sliding(); }, 3);
    }
    // Opens the form: dislike, then the texts typed in.
    void OpenForm(const std::string& suggestion, const std::string& email) {
        // The ASSERT macros leave only this helper when they fail, not the calling test, which
        // carries on with its next line.
        RatePanelController::ShowPanel();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(h.Click(PromoPaths::kRateDislike));
        ASSERT_TRUE(Settle());
        ASSERT_EQ(Panel()->currentType(), RatePanelType::Suggestion);
        Panel()->SuggestionText->setText(suggestion);
        Panel()->EmailText->setText(email);
    }
    // Send, then frames until the upload settled (the panel gone or the request answered).
    bool SendAndWaitForClose(double seconds = 5) {
        // An EXPECT, because ASSERT macros cannot be used in a function that returns a value. A
        // false result is not always a failure: some answers are meant to leave the panel open.
        EXPECT_TRUE(h.Click(PromoPaths::kRateSend));
        return test::PumpUntil(
            h, [] { return !RatePanelController::isShowing(); }, seconds);
    }
    // Reads the service's file with one JSON document per line, in file order, so back() is the
    // latest upload. A file that does not exist gives an empty list.
    std::vector<json> Uploads() const {
        std::vector<json> out;
        std::ifstream in(fs::path(serviceFolder) / "feedback.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(json::parse(line));
        return out;
    }
    // Goes through the whole log, so it belongs at the end of a test, once all the lines it should
    // cover have been written.
    void ExpectNoSecretLogged() {
        for (const auto& line : h.log().lines()) {
            EXPECT_EQ(line.text.find(kClientId), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        }
    }

    std::string serviceFolder;
    std::unique_ptr<publisher_service::PublisherService> service;
};

TEST_F(RatePanelTest, OneAtATimeSlidingInAQuarterSecondAndTheFirstCallbacksStay) {
    int firstClosed = 0, secondClosed = 0;
    // Starts with a value other than the expected one, so the check further down passes only if
    // the callback really wrote it.
    RatePanelType closedAs = RatePanelType::Suggestion;
    RatePanelController::ShowPanel({}, {}, {}, [&](RatePanelType t) {
        ++firstClosed;
        closedAs = t;
    });
    // Asked for while the first panel is up: no second panel may appear and this callback must not
    // replace the first one.
    RatePanelController::ShowPanel({}, {}, {}, [&](RatePanelType) { ++secondClosed; });
    h.Step(1);
    int panels = 0;
    for (GameObject* root : Engine::Get().RootObjects())
        panels += root->GetComponent<RatePanelController>() != nullptr;
    EXPECT_EQ(panels, 1);

    RectTransform* bg = Panel()->BackgroundPanel.get();
    const float height = bg->rect().height;
    // After one frame the background is still more than nine tenths of its height below its
    // resting place at 0.
    EXPECT_LT(bg->anchoredPosition().y, -height * 0.9f);
    // At about 0.2 s the slide is still under way and at about 0.3 s it has ended, which brackets
    // the quarter second. The end position is compared exactly, so the slide has to land on 0 and
    // not merely near it.
    h.StepSeconds(0.2f);
    EXPECT_LT(bg->anchoredPosition().y, 0);
    h.StepSeconds(0.1f);
    EXPECT_EQ(bg->anchoredPosition().y, 0);

    ASSERT_TRUE(h.Click(PromoPaths::kRateClose));
    ASSERT_TRUE(test::PumpUntil(
        h, [] { return !RatePanelController::isShowing(); }, 2));
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(secondClosed, 0);
    EXPECT_EQ(closedAs, RatePanelType::RatePanel);
    // The panel stops counting as showing before its object is gone, so frames are run before
    // looking for it.
    h.Step(2);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(RatePanelTest, TheFormReachesTheServiceInOrderWithADecipherableCommonCode) {
    struct Case {
        std::string email;
        std::vector<std::string> fields;
    };
    // The email field is left out when no address was typed, while contact_way is sent in both
    // cases, empty in the first. The order of the fields is compared too.
    const Case cases[] = {
        {"", {"feedback_id", "contact_way", "content", "common_code", "request_time"}},
        {"me@example.org",
         {"feedback_id", "email", "contact_way", "content", "common_code", "request_time"}},
    };
    std::string sent;
    for (const Case& c : cases) {
        // The ampersand and the spaces would break the form if they were not escaped. Adding the
        // address makes the text differ between the rounds, so a value left in `sent` by the first
        // cannot satisfy the second.
        const std::string text = "More levels & a pause button " + c.email;
        RatePanelController::ShowPanel({}, {}, [&](const std::string& s) { sent = s; });
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(h.Click(PromoPaths::kRateDislike));
        ASSERT_TRUE(Settle());
        Panel()->SuggestionText->setText(text);
        Panel()->EmailText->setText(c.email);
        ASSERT_TRUE(SendAndWaitForClose()) << c.email;
        EXPECT_EQ(sent, text);
        EXPECT_TRUE(h.log().Contains("反馈成功"));
        EXPECT_TRUE(h.log().Contains("url:" + service->BaseUrl() + "/help_upload/v1"));
        const json upload = Uploads().back();
        std::vector<std::string> names;
        for (const json& f : upload["fields"])
            names.push_back(f[0]);
        EXPECT_EQ(names, c.fields) << c.email;
        for (const json& f : upload["fields"]) {
            const std::string name = f[0];
            // The last branch compares a field with itself, so for common_code and request_time
            // this loop checks nothing beyond their presence. The content of the common code is
            // covered by the checks on `common` that follow.
            const std::string expected = name == "content"       ? text
                                         : name == "feedback_id" ? "0"
                                         : name == "email" || name == "contact_way"
                                             ? c.email
                                             : f[1].get<std::string>();
            EXPECT_EQ(f[1], expected) << name;
        }
        const std::string common = upload["common"];
        EXPECT_EQ(common, FeedbackParamUtil::Instance().getCommonParams(7));
        // rfind with position 0 can match only at the very start, so this checks a prefix.
        EXPECT_EQ(common.rfind("clientId=" + kClientId + "&pid=7&versionCode=14", 0), 0u) << common;
        h.Step(2);
    }
    EXPECT_EQ(Uploads().size(), 2u);
    ExpectNoSecretLogged();
}

TEST_F(RatePanelTest, AnEmptySuggestionClosesWithoutARequest) {
    OpenForm("", "me@example.org");
    // One second is enough because nothing has to travel: the panel closes by itself without a
    // request.
    ASSERT_TRUE(SendAndWaitForClose(1));
    EXPECT_EQ(service->uploads(), 0);
    EXPECT_FALSE(h.log().Contains("url:"));
}

TEST_F(RatePanelTest, WithoutAClientIdNothingIsSentAndThePanelStays) {
    // Defines the SDK class anew with a getCID that throws, and registers it before the form is
    // opened, so the panel meets the error when it asks for the client id.
    JavaClassDef sdk(plugins::publisher::kSdkClass);
    sdk.Static("getCID", JavaType::String(), {}, [](const JavaArgs&) -> JavaValue {
        throw AndroidJavaException("java.lang.IllegalStateException", "SDK not ready");
    });
    JavaClassRegistry::Register(std::move(sdk));
    OpenForm("hello", "");
    ASSERT_TRUE(h.Click(PromoPaths::kRateSend));
    // Nothing is expected to happen, so there is no condition to wait for; half a second gives a
    // wrong close or upload time to show.
    h.StepSeconds(0.5f);
    EXPECT_TRUE(RatePanelController::isShowing());
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "SDK not ready"));
    EXPECT_FALSE(h.log().Contains("url:"));
    EXPECT_EQ(service->uploads(), 0);
}

// Each answer ends as the panel's failure rules say, within the request's time-out.
TEST_F(RatePanelTest, EveryAnswerOfTheServiceEndsInItsRule) {
    // Has to stay below the three seconds that each case waits for the panel to close, or the slow
    // answer would look like a panel that stays open.
    Settings::Override("net.timeoutSeconds", "1");
    struct Case {
        const char* path;
        bool closes;
        const char* logged;
    };
    // A failed transfer or a refusal by the service closes the panel, as success does. Only an
    // answer that arrives whole but cannot be understood keeps it open.
    const Case cases[] = {
        {"/refused", true, "busy today"},
        {"/numeric", true, "反馈成功"},
        {"/status500", true, "500"},
        {"/drop", true, ""},
        {"/huge", true, "larger than"},
        {"/trickle", true, "timed out"},
        {"/to-file", true, ""},
        {"/not-json", false, "unreadable answer"},
        {"/wrong-types", false, "unreadable answer"},
    };
    // Each behaviour has its own path prefix. The panel appends "/help_upload/v1" to its base URL,
    // so a base ending in "/refused" reaches the handler registered for that prefix.
    test::LocalHttpServer hostile([](httplib::Server& s) {
        auto at = [&s](const char* path, httplib::Server::Handler fn) {
            s.Post(std::string(path) + "/help_upload/v1", std::move(fn));
        };
        using Req = const httplib::Request&;
        using Res = httplib::Response&;
        at("/refused", [](Req, Res r) {
            r.set_content(R"({"log_id":"9","error_code":"5","error_msg":"busy today"})",
                          "application/json");
        });
        // The same fields as numbers instead of strings; an error_code of 0 has to count as
        // success in this form too.
        at("/numeric", [](Req, Res r) {
            r.set_content(R"({"log_id":9,"error_code":0,"error_msg":""})", "application/json");
        });
        at("/status500", [](Req, Res r) {
            r.status = 500;
            r.set_content("{}", "application/json");
        });
        // Announces 1000 bytes but writes five. On the next call the offset is 5, so the provider
        // returns false and the answer breaks off.
        at("/drop", [](Req, Res r) {
            r.set_content_provider(1000, "application/json",
                                   [](size_t off, size_t, httplib::DataSink& sink) {
                                       return off == 0 && sink.write("{\"log", 5);
                                   });
        });
        // 5 << 20 is 5,242,880 bytes, five MiB of blanks, meant to run into the limit on the size
        // of an answer.
        at("/huge",
           [](Req, Res r) { r.set_content(std::string(5 << 20, ' '), "application/json"); });
        // One byte every 100 ms would need about ten seconds for the announced 100. No single
        // pause comes near the one-second limit, so only a limit on the whole request can end this
        // one.
        at("/trickle", [](Req, Res r) {
            r.set_content_provider(100, "application/json",
                                   [](size_t, size_t, httplib::DataSink& sink) {
                                       std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                       return sink.write(" ", 1);
                                   });
        });
        at("/to-file", [](Req, Res r) { r.set_redirect("file:///etc/passwd"); });
        at("/not-json", [](Req, Res r) { r.set_content("<html>oops</html>", "text/html"); });
        // This parses as JSON, unlike the case before it, but the fields hold an array and an
        // object, so reading them as text or number has to fail in a controlled way.
        at("/wrong-types", [](Req, Res r) {
            r.set_content(R"({"error_code":[0],"error_msg":{}})", "application/json");
        });
    });
    for (const Case& c : cases) {
        UseService(hostile.Url(c.path));
        // Each case looks for its own message, so lines from earlier rounds must be gone.
        h.log().Clear();
        OpenForm("hello", "");
        const bool closed = SendAndWaitForClose(3);
        EXPECT_EQ(closed, c.closes) << c.path;
        EXPECT_TRUE(h.log().Contains(c.logged)) << c.path;
        // A panel left open would block the next round, because ShowPanel does not put up a second
        // one.
        if (!closed) {
            // The player can still close it.
            ASSERT_TRUE(h.Click(PromoPaths::kRateClose)) << c.path;
            ASSERT_TRUE(test::PumpUntil(
                h, [] { return !RatePanelController::isShowing(); }, 2));
        }
        // Lets the closed panel disappear before the next case opens its own.
        h.Step(2);
    }
}

TEST_F(RatePanelTest, LikeOpensTheStorePageOrItsWebPageWithoutAStore) {
    auto& device = plugins::android::AndroidDevice::Get();
    // No store is installed at this point, so the like button has to end at the web page.
    RatePanelController::ShowPanel();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(h.Click(PromoPaths::kRateLike));
    ASSERT_FALSE(device.started().empty());
    EXPECT_EQ(device.started().back().data,
              "https://play.google.com/store/apps/details?id=com.gapshot.game");
    ASSERT_TRUE(test::PumpUntil(
        h, [] { return !RatePanelController::isShowing(); }, 2));

    // Describes an app that takes VIEW requests for the "market" scheme. Once it is installed, a
    // market link has a handler and is started as it stands.
    plugins::android::InstalledApp store;
    store.packageName = "com.android.vending";
    store.filters.push_back(
        {"android.intent.action.VIEW",
         {"market"},
         "",
         {"android.intent.category.BROWSABLE", "android.intent.category.DEFAULT"},
         "com.android.vending.AssetBrowserActivity"});
    device.Install(store);
    RatePanelController::OpenGoogelePlay("market://details?id=com.gapshot.game");
    EXPECT_EQ(device.started().back().data, "market://details?id=com.gapshot.game");
    EXPECT_EQ(device.started().back().handlerPackage, "com.android.vending");

    // None of these schemes may start anything, so the number of started requests has to stay the
    // same even with a store installed.
    const size_t before = device.started().size();
    for (const char* link : {"file:///etc/passwd", "intent://x#Intent;end", "javascript:alert(1)"})
        RatePanelController::OpenGoogelePlay(link);
    EXPECT_EQ(device.started().size(), before);
}

TEST_F(RatePanelTest, AWrongTemplateLeavesThePanelInertAndAloneWithItsError) {
    struct Case {
        bool debugBuild;
        const char* urlType;
        const char* productId;
        const char* error;
    };
    // The first case is a release build with a URL type other than release; the second has a valid
    // URL type but 0 as its product id.
    const Case cases[] = {
        {false, "0", "7", "请选择Release版本的URL"},
        {false, "2", "0", "请填写ProductID"},
    };
    for (const Case& c : cases) {
        Application::setDebugBuild(c.debugBuild);
        Settings::Override("feedback.urlType", c.urlType);
        Settings::Override("feedback.productID", c.productId);
        RatePanelController::ShowPanel();
        h.StepSeconds(0.5f);
        EXPECT_TRUE(h.log().Contains(LogLevel::Error, c.error));
        // It does not matter whether the button can be clicked. The check fails only if the click
        // lands and the panel is then no longer showing.
        EXPECT_FALSE(h.Click(PromoPaths::kRateClose) && !RatePanelController::isShowing());
        h.StepSeconds(0.5f);
        EXPECT_TRUE(RatePanelController::isShowing()) << c.error;
        // The inert panel cannot be closed by a click, so the next case starts from a fresh
        // engine. SetUp also restores the settings this case has changed.
        ResetAll();
        SetUp();
    }
}

TEST_F(RatePanelTest, ADevelopmentBuildTalksToTheChosenEnvironment) {
    Application::setDebugBuild(true);
    // The type picks the setting in a development build. An unknown one such as "9" falls back to
    // the test environment.
    const std::pair<const char*, const char*> cases[] = {{"0", "feedback.urls.test"},
                                                         {"1", "feedback.urls.preRelease"},
                                                         {"2", "feedback.urls.release"},
                                                         {"9", "feedback.urls.test"}};
    for (const auto& [type, setting] : cases) {
        // Set again in every round, since SetUp points the release URL back at the service. The
        // three differ in their last letter so that a mix-up shows; nothing is sent, only the
        // composed URL is compared.
        Settings::Override("feedback.urls.test", "http://127.0.0.1:1/t");
        Settings::Override("feedback.urls.preRelease", "http://127.0.0.1:1/p");
        Settings::Override("feedback.urls.release", "http://127.0.0.1:1/r");
        Settings::Override("feedback.urlType", type);
        RatePanelController::ShowPanel();
        h.Step(2);
        ASSERT_TRUE(Panel()) << type;
        EXPECT_EQ(Panel()->uploadUrl(), Settings::GetString(setting) + "/help_upload/v1") << type;
        ResetAll();
        SetUp();
        // SetUp does not set the build flag, so it has to follow every reset.
        Application::setDebugBuild(true);
    }
}

TEST(FeedbackParamUtilTest, TheParameterStringFollowsTheDeviceAndNeverStartsWithAnAmpersand) {
    test::Harness h;
    plugins::RegisterAndroidFrameworkStandIns();
    plugins::RegisterPublisherStandIns();
    Settings::Override("publisher.clientId", "c1");
    Settings::Override("app.identifier", "com.gapshot.game");
    Settings::Override("app.version", "1.0.0");
    auto& device = plugins::android::AndroidDevice::Get();
    // Maker and model carry capitals and spaces: the string has to lower the capitals and keep the
    // spaces, while the system name keeps its capitals.
    device.manufacturer = "Big Co";
    device.model = "Pixel X";
    EXPECT_EQ(FeedbackParamUtil::Instance().getCommonParams(7),
              "clientId=c1&pid=7&versionCode=14&versionName=1.0.0&model=pixel x"
              "&manufacturer=big co&os=Android OS 13 / API-33&ccode=en_us&locale=en_us"
              "&packageName=com.gapshot.game");
    // With true as the second argument the values are URL-encoded, so "pixel x" becomes "pixel+x".
    EXPECT_NE(
        FeedbackParamUtil::Instance().getParams(7, true).find("&model=pixel+x&manufacturer=big+co"),
        std::string::npos);
    // Without a language the two values are empty, but their keys stay in the string.
    device.language = "";
    EXPECT_NE(FeedbackParamUtil::Instance().getCommonParams(7).find("&ccode=&locale=&"),
              std::string::npos);
    Settings::Override("feedback.cipherKey", kKey);
    // The code is enciphered to Base64 and then URL-encoded, so it is undone in the reverse order:
    // URL decoding first, deciphering second.
    auto code = FeedbackParamUtil::Instance().GetCommonCode(7);
    ASSERT_TRUE(code);
    auto base64 = a::EncryptUtil::UrlDecode(*code);
    ASSERT_TRUE(base64);
    EXPECT_EQ(a::EncryptUtil::DesDecrypt(*base64, kKey),
              FeedbackParamUtil::Instance().getCommonParams(7));
    // A key that cannot encipher never lets the parameters out in the clear.
    Settings::Override("feedback.cipherKey", "short");
    EXPECT_FALSE(FeedbackParamUtil::Instance().GetCommonCode(7).has_value());
}

}  // namespace

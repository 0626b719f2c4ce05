#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/android/AndroidJava.h"
#include "engine/android/CallRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/testing/Harness.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "plugins/publisher/PublisherStandIns.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;
using plugins::publisher::kSdkClass;

namespace {

class PublisherSdkTest : public test::EngineTest {
  protected:
    void SetUp() override {
        plugins::RegisterAndroidFrameworkStandIns();
        plugins::RegisterPublisherStandIns();
    }

    static AndroidJavaClass Sdk() { return AndroidJavaClass(kSdkClass); }

    // Parses line by line, so a cut-off or malformed line throws and fails the test. A missing
    // file gives an empty list, since the stream never opens; the test for calls of the wrong
    // shape can therefore use it to show that nothing was written.
    std::vector<json> AnalyticsLines() const {
        std::vector<json> lines;
        std::ifstream in(fs::path(h.dataFolder()) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line));
        return lines;
    }

    // The logged form of one parameter: Param("int", 3) is {"type":"int","value":3}. For a map or
    // a bundle the value is itself an object whose fields are Params, so the calls nest. Key order
    // does not matter in the comparisons, as this json type sorts its keys.
    static json Param(const char* type, json value) { return {{"type", type}, {"value", value}}; }
};

TEST_F(PublisherSdkTest, ConsentIsFalseUntilGivenAndSurvivesARestart) {
    EXPECT_FALSE(Sdk().CallStatic<bool>("isPersonalizedAdEnable"));
    Sdk().CallStatic("setPersonalizedAdAgree", true);
    EXPECT_TRUE(Sdk().CallStatic<bool>("isPersonalizedAdEnable"));

    // A restart: every process-wide state goes, only the data folder stays.
    const std::string folder = h.dataFolder();
    ResetAll();
    Application::setPersistentDataPath(folder);
    plugins::RegisterAndroidFrameworkStandIns();
    plugins::RegisterPublisherStandIns();
    EXPECT_TRUE(Sdk().CallStatic<bool>("isPersonalizedAdEnable"));

    Sdk().CallStatic("setPersonalizedAdAgree", false);
    EXPECT_FALSE(Sdk().CallStatic<bool>("isPersonalizedAdEnable"));
    // Storing a choice must leave no temporary file behind, whether it was the first write or a
    // later one over it.
    EXPECT_FALSE(fs::exists(fs::path(folder) / "tarnwick_consent.tmp"));
}

TEST_F(PublisherSdkTest, AConsentThatCannotBeStoredIsReportedAndReadsAsNotGiven) {
    // A regular file stands where the folder should be, so nothing can be created beneath it and
    // the store has to fail.
    const fs::path blocker = fs::path(h.dataFolder()) / "not-a-folder";
    std::ofstream(blocker) << "a file where the data folder should be";
    Application::setPersistentDataPath(blocker.string());
    Sdk().CallStatic("setPersonalizedAdAgree", true);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "cannot store the consent"));
    // The answer follows what could be stored, not the true that was just passed in.
    EXPECT_FALSE(Sdk().CallStatic<bool>("isPersonalizedAdEnable"));
}

TEST_F(PublisherSdkTest, RegionFollowsTheBuildSetting) {
    const struct {
        std::optional<std::string> setting;
        bool europe;
    } cases[] = {{std::nullopt, false}, {"true", true}, {"false", false}, {"1", true}};
    for (const auto& c : cases) {
        // Clears the override of the round before, so that the first case really is unset and no
        // case leans on an earlier one.
        Settings::Reset();
        if (c.setting) Settings::Override("publisher.isEurope", *c.setting);
        EXPECT_EQ(Sdk().CallStatic<bool>("isEurope"), c.europe) << c.setting.value_or("unset");
    }
}

TEST_F(PublisherSdkTest, ClientIdComesFromTheBuildSetting) {
    // Without the setting the answer is an empty string.
    EXPECT_EQ(Sdk().CallStatic<std::string>("getCID"), "");
    Settings::Override("publisher.clientId", "cid-42");
    EXPECT_EQ(Sdk().CallStatic<std::string>("getCID"), "cid-42");
}

TEST_F(PublisherSdkTest, CloudFilesComeFromTheConfiguredFolderOnly) {
    // Optional on both sides: a null name can be passed in, and a null answer stays distinct from
    // an empty file.
    const auto get = [](const std::optional<std::string>& name) {
        return Sdk().CallStatic<std::optional<std::string>>("getCloudFileContent", name);
    };
    EXPECT_EQ(get("td_CloudData"), std::nullopt) << "no folder: no cloud files";

    const fs::path folder = fs::path(h.dataFolder()) / "cloud";
    fs::create_directories(folder);
    // Asked for as "td_CloudData", without the extension, while "plain" below is found under its
    // exact name; both ways of naming a file must work.
    std::ofstream(folder / "td_CloudData.json") << R"({"C_InterTimeCd":30})";
    std::ofstream(folder / "plain") << "exact name";
    // Lies one level above the cloud folder, so "../secret" leads to a file that exists. A null
    // answer for it then means the name was refused, not that the file was missing.
    std::ofstream(fs::path(h.dataFolder()) / "secret") << "outside";
    Settings::Override("publisher.cloudFolder", folder.string());

    EXPECT_EQ(get("td_CloudData"), R"({"C_InterTimeCd":30})");
    EXPECT_EQ(get("plain"), "exact name");
    EXPECT_EQ(get("missing"), std::nullopt);
    EXPECT_EQ(get(std::nullopt), std::nullopt);
    for (const char* escape : {"../secret", "..", "/etc/passwd", ".hidden", ""})
        EXPECT_EQ(get(escape), std::nullopt) << escape;
}

TEST_F(PublisherSdkTest, EachAnalyticsCallIsOneReadableLineWithJavaTypes) {
    // Fixes the clock so that the "time" field of the first line can be compared exactly.
    h.clock().SetMs(1'700'000'123'000);
    Sdk().CallStatic("logAdvReady", "CHESTBOX", "reward", 1);
    AndroidJavaObject map("java.util.HashMap");
    map.Call("put", "cost", "60");
    Sdk().CallStatic("logByFlurry", "Diamond_cost", map);
    AndroidJavaObject bundle("android.os.Bundle");
    bundle.Call("putString", "name_s", "Play");
    bundle.Call("putInt", "position_x_l", 3);
    Sdk().CallStatic("logEvent", 67262581, bundle);
    // The C++ type of each argument picks the Java type: int64_t is logged as long, 0.99 as
    // double, and the empty optional is a null that still counts as a String.
    Sdk().CallStatic("logPaySuccess", "t1", std::optional<std::string>(), "USD", 0.99, int64_t{100},
                     "gems", int64_t{1});

    const std::vector<json> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], json::parse(R"({"time":1700000123000,"event":"logAdvReady","params":[
                  {"type":"java.lang.String","value":"CHESTBOX"},
                  {"type":"java.lang.String","value":"reward"},{"type":"int","value":1}]})"));
    EXPECT_EQ(lines[1]["params"][1],
              Param("java.util.HashMap", {{"cost", Param("java.lang.String", "60")}}));
    EXPECT_EQ(lines[2]["params"][0], Param("int", 67262581));
    EXPECT_EQ(lines[2]["params"][1],
              Param("android.os.Bundle", {{"name_s", Param("java.lang.String", "Play")},
                                          {"position_x_l", Param("int", 3)}}));
    // The null keeps its declared type in the log, so a reader can tell a missing String from
    // other missing values.
    EXPECT_EQ(
        lines[3]["params"],
        json::array({Param("java.lang.String", "t1"), Param("java.lang.String", nullptr),
                     Param("java.lang.String", "USD"), Param("double", 0.99), Param("long", 100),
                     Param("java.lang.String", "gems"), Param("long", 1)}));
}

// Arguments are matched by type with no conversion: a boolean does not pass for the int that
// logAdvReady takes, nor a string of digits for the int id of logEvent. The exception must come
// before anything is written.
TEST_F(PublisherSdkTest, LoggingCallsOfTheWrongShapeRaiseAndWriteNothing) {
    EXPECT_THROW(Sdk().CallStatic("logAdvReady", "CHESTBOX", "reward", true), AndroidJavaException);
    EXPECT_THROW(Sdk().CallStatic("logEvent", "67262581", AndroidJavaObject("android.os.Bundle")),
                 AndroidJavaException);
    EXPECT_TRUE(AnalyticsLines().empty());
}

// The game's collector as the SDK meets it: a proxy of the status-collector interface.
class RecordingCollector : public AndroidJavaProxy {
  public:
    // The handler returns nothing useful; it answers by filling the map it was handed. The SDK
    // logs that same map afterwards, which is how "level" gets into the onCollectStatus line.
    RecordingCollector() : AndroidJavaProxy(plugins::publisher::kStatusCollectorInterface) {
        On("onCollectStatus", {JavaType::Object("java.util.HashMap")}, [this](const JavaArgs& a) {
            thread = std::this_thread::get_id();
            AndroidJavaObject::Wrap(a[0].asObject()).Call("put", "level", "7");
            calls++;
            return JavaValue();
        });
    }
    std::atomic<int> calls{0};
    // Not atomic, so it may be read only once WaitForSdkThread has returned.
    std::thread::id thread;
};

// Three lines are expected: one for the page shown without a collector, one for the page shown
// with it, and one for the status the collector filled in. Setting the collector writes none.
TEST_F(PublisherSdkTest, TheMainPageAsksTheCollectorOnTheSdkThreadAndLogsTheStatus) {
    auto collector = std::make_shared<RecordingCollector>();
    Sdk().CallStatic("logMainPageShow");  // no collector yet: nothing to ask
    Sdk().CallStatic("setLumoStatusCollector", collector);
    Sdk().CallStatic("logMainPageShow");
    // The status line is written from the other thread; without this wait the file might hold only
    // two lines when it is read.
    plugins::publisher::WaitForSdkThread();

    EXPECT_EQ(collector->calls, 1);
    EXPECT_NE(collector->thread, std::this_thread::get_id());
    const std::vector<json> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["event"], "logMainPageShow");
    EXPECT_EQ(lines[2]["event"], "onCollectStatus");
    EXPECT_EQ(lines[2]["params"][0],
              Param("java.util.HashMap", {{"level", Param("java.lang.String", "7")}}));
}

TEST_F(PublisherSdkTest, AFailingCollectorIsReportedAsAnUncaughtJavaException) {
    // A bare proxy with no handler for onCollectStatus, so the call fails once the SDK thread
    // makes it.
    Sdk().CallStatic("setLumoStatusCollector", std::make_shared<AndroidJavaProxy>(
                                                   plugins::publisher::kStatusCollectorInterface));
    plugins::publisher::CollectStatus();
    plugins::publisher::WaitForSdkThread();
    // The failure happens on the SDK thread; one frame is run after the wait before the log is
    // searched for it.
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "onCollectStatus"));
}

}  // namespace

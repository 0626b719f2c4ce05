#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/android/AndroidJava.h"
#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "plugins/publisher/PublisherStandIns.h"
#include "tests/engine/routine/AllocationCounter.h"

using namespace engine;
using plugins::publisher::AnalyticsLog;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

class AnalyticsLogTest : public test::EngineTest {
  protected:
    static std::vector<std::string> Lines(const fs::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Lines() const { return Lines(AnalyticsLog::Path()); }
};

// Lines of plain values are written by hand; they must read exactly as the JSON library writes
// the same line, invalid text and all.
TEST_F(AnalyticsLogTest, EveryLineReadsAsTheJsonLibraryWritesIt) {
    const JavaType S = JavaType::String();
    const std::vector<std::pair<JavaArgs, std::vector<JavaType>>> calls = {
        {{JavaValue("PLAY_BOX_bg"), JavaValue("")}, {S, S}},
        {{JavaValue(true), JavaValue(false), JavaValue(nullptr)},
         {JavaType::Boolean(), JavaType::Boolean(), S}},
        {{JavaValue(std::numeric_limits<int32_t>::min()), JavaValue(int32_t{0}),
          JavaValue(std::numeric_limits<int64_t>::min()),
          JavaValue(std::numeric_limits<int64_t>::max())},
         {JavaType::Int(), JavaType::Int(), JavaType::Long(), JavaType::Long()}},
        // quotes, backslashes, every kind of control, DEL, CJK and a four-byte character
        {{JavaValue("say \"hi\" \\ now\b\f\n\r\t\x01\x1f\x7f"), JavaValue("中文 ✓ 😀")}, {S, S}},
        // broken UTF-8: a stray byte, an overlong slash, a surrogate, a cut-off character
        {{JavaValue("a\xff"), JavaValue("\xc0\xaf"), JavaValue("\xed\xa0\x80"),
          JavaValue("\xe4\xb8")},
         {S, S, S, S}},
        // values the library formats: decimals, and an object declared as a plain Object
        {{JavaValue(0.1), JavaValue(1.5f), JavaValue(int32_t{3})},
         {JavaType::Double(), JavaType::Float(), JavaType::Object()}},
        // more values than declared types
        {{JavaValue("x"), JavaValue(int64_t{5})}, {S}},
    };
    std::vector<std::string> expected;
    int64_t time = 1'700'000'000'000;
    for (const auto& [args, params] : calls) {
        json line = json::object();
        line["time"] = time;
        line["event"] = "logCustomEvent";
        json list = json::array();
        for (size_t i = 0; i < args.size(); ++i)
            list.push_back(AnalyticsLog::Describe(
                args[i], i < params.size() ? params[i] : args[i].SignatureType()));
        line["params"] = std::move(list);
        expected.push_back(line.dump(-1, ' ', false, json::error_handler_t::replace));
        AnalyticsLog::Append("logCustomEvent", params, args, time++);
    }
    EXPECT_EQ(Lines(), expected);
}

// The file is kept open between lines; a file someone removed, or a new data folder, must not
// swallow the lines that follow.
TEST_F(AnalyticsLogTest, ALineGoesToTheFileThatIsThereNow) {
    const JavaArgs one = {JavaValue("one")};
    const std::vector<JavaType> types = {JavaType::String()};
    AnalyticsLog::Append("first", types, one, 1);
    fs::remove(AnalyticsLog::Path());
    AnalyticsLog::Append("second", types, one, 2);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("\"second\""), std::string::npos);

    const fs::path first = AnalyticsLog::Path();
    const fs::path other = fs::path(h.dataFolder()) / "other";
    Application::setPersistentDataPath(other.string());
    AnalyticsLog::Append("third", types, one, 3);
    EXPECT_EQ(Lines(first).size(), 1u);
    ASSERT_EQ(Lines(other / AnalyticsLog::kFileName).size(), 1u);
    EXPECT_NE(Lines(other / AnalyticsLog::kFileName)[0].find("\"third\""), std::string::npos);
}

// The game sends an event like this one in the middle of a battle (the chest appearing): once
// the bridge and the log are warm, the whole call allocates nothing.
TEST_F(AnalyticsLogTest, AnSdkEventOfPlainValuesAllocatesNothingOnceWarm) {
    plugins::RegisterAndroidFrameworkStandIns();
    plugins::RegisterPublisherStandIns();
    const AndroidJavaClass sdk(plugins::publisher::kSdkClass);
    const std::string name = "PLAY_BOX_bg", none;
    sdk.CallStatic("logCustomEvent", name, none);
    sdk.CallStatic("logByFlurry", name);
    EXPECT_EQ(alloc_count::During([&] {
                  sdk.CallStatic("logCustomEvent", name, none);
                  sdk.CallStatic("logByFlurry", name);
              }),
              0);
    EXPECT_EQ(Lines().size(), 4u);
    // The counter sees allocations at all: an event with a map goes the general way.
    AndroidJavaObject map("java.util.HashMap");
    map.Call("put", "cost", "60");
    EXPECT_GT(alloc_count::During([&] { sdk.CallStatic("logByFlurry", name, map); }), 0);
}

}  // namespace

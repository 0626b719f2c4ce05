#pragma once
// The desktop SDK's analytics transport: one JSON object per line in "analytics.jsonl" in the
// data folder, so a person can read what the game sent:
//   {"time":1700000000000,"event":"logAdvReady","params":[{"type":"java.lang.String",
//    "value":"CHESTBOX"},{"type":"java.lang.String","value":"reward"},{"type":"int","value":1}]}
// "time" is milliseconds since 1970 (engine clock). A parameter's "type" is the Java type of the
// method's parameter; a Bundle or HashMap value is an object of its entries, each with its own
// type and value, in the order they were put. Safe from any thread.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/android/JavaType.h"
#include "engine/android/JavaValue.h"

namespace plugins::publisher {

class AnalyticsLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // The file under the current data folder.
    static std::string Path();
    // Appends one line; a failure to write is logged as a warning and the line is lost.
    static void Append(const std::string& event, const std::vector<engine::JavaType>& params,
                       const engine::JavaArgs& args, int64_t timeMs);
    static void AppendLine(const nlohmann::ordered_json& line);
    // One value with its type, as a line shows it.
    static nlohmann::ordered_json Describe(const engine::JavaValue& value,
                                           const engine::JavaType& declared);
};

}  // namespace plugins::publisher

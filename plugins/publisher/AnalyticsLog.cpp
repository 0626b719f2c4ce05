#include "plugins/publisher/AnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "plugins/android/Bundle.h"
#include "plugins/android/HashMap.h"

namespace plugins::publisher {

using engine::JavaType;
using engine::JavaValue;
using json = nlohmann::ordered_json;
using Kind = JavaValue::Kind;

namespace {

std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}

std::string TypeName(const JavaValue& value, const JavaType& declared) {
    // Declared primitives and strings say what Java received; a general Object parameter is
    // better shown with the class of what was actually passed.
    if (declared.isPrimitive() || declared.isString() || value.isNull()) return declared.JavaName();
    return value.JavaClassName();
}

json ValueOf(const JavaValue& v) {
    switch (v.kind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Boolean:
            return v.asBool();
        case Kind::Int:
            return v.asInt();
        case Kind::Long:
            return v.asLong();
        case Kind::Float:
            return v.asFloat();
        case Kind::Double:
            return v.asDouble();
        case Kind::String:
            return v.asString();
        case Kind::Object:
            if (auto bundle = std::dynamic_pointer_cast<android::Bundle>(v.asObject())) {
                json entries = json::object();
                for (const auto& [key, value] : bundle->entries())
                    entries[key] = AnalyticsLog::Describe(value, value.SignatureType());
                return entries;
            }
            if (auto map = std::dynamic_pointer_cast<android::HashMap>(v.asObject())) {
                json entries = json::object();
                for (const auto& [key, value] : map->entries())
                    entries[key.ToJavaString()] =
                        AnalyticsLog::Describe(value, value.SignatureType());
                return entries;
            }
            return v.ToJavaString();
        case Kind::Proxy:
            return v.ToJavaString();
    }
    return nullptr;
}

}  // namespace

std::string AnalyticsLog::Path() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
}

json AnalyticsLog::Describe(const JavaValue& value, const JavaType& declared) {
    json j = json::object();
    j["type"] = TypeName(value, declared);
    j["value"] = ValueOf(value);
    return j;
}

void AnalyticsLog::Append(const std::string& event, const std::vector<JavaType>& params,
                          const engine::JavaArgs& args, int64_t timeMs) {
    json line = json::object();
    line["time"] = timeMs;
    line["event"] = event;
    json list = json::array();
    for (size_t i = 0; i < args.size(); ++i)
        list.push_back(Describe(args[i], i < params.size() ? params[i] : args[i].SignatureType()));
    line["params"] = std::move(list);
    AppendLine(line);
}

void AnalyticsLog::AppendLine(const json& line) {
    // Invalid UTF-8 in a game string must not lose the line: replace it rather than throw.
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    const std::filesystem::path path = Path();
    std::lock_guard lock(FileMutex());
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
    out.flush();
    if (!out) engine::Debug::LogWarning("analytics log: cannot write " + path.string());
}

}  // namespace plugins::publisher

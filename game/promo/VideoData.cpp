/*
 * Turns two JSON lists into trailer records: the library's announcements and the trailers shipped
 * as an asset. Both readers log an unusable list and return an empty result, and both pass over
 * bad entries one by one, so one bad entry does not cost the others. Announcements stay plain
 * text, while a shipped trailer has its clip loaded on the spot.
 */
#include "game/promo/VideoData.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace GameCenter {
namespace {

// The type is checked before get, which would throw on a number or null.
std::string Text(const nlohmann::json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::vector<VideoData> ReadVideoData(const std::string& json) {
    std::vector<VideoData> out;
    // Read as the value of "data" of an object, as the library's answer is meant to be read.
    nlohmann::json wrapped;
    std::string error;
    if (!engine::JsonText::Parse("{\"data\":" + json + "}", wrapped, error) ||
        !wrapped["data"].is_array()) {
        engine::Debug::LogWarning("VideoManager: unreadable trailer announcements: " + error);
        return out;
    }
    // The array check above ran only after a successful parse, so this lookup finds a list.
    for (const auto& e : wrapped["data"]) {
        if (!e.is_object()) continue;
        // Filled by position, so the order must match the fields of VideoData.
        out.push_back({Text(e, "video_url"), Text(e, "pkg_url"), Text(e, "text_title"),
                       Text(e, "package_name")});
    }
    return out;
}

LocalVideoInfo LocalVideoInfo::Load(const std::string& resourcePath) {
    LocalVideoInfo info;
    const auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::Debug::LogError("LocalVideoInfo: " + resourcePath + " is missing");
        return info;
    }
    nlohmann::json doc;
    std::string error;
    // contains comes before the lookup because operator[] on a missing key would insert a null.
    if (!engine::JsonText::Parse(*text, doc, error, {.allowComments = true}) ||
        !doc.contains("Videos") || !doc["Videos"].is_array()) {
        engine::Debug::LogError("LocalVideoInfo: " + resourcePath + " has no list \"Videos\"");
        return info;
    }
    for (const auto& e : doc["Videos"]) {
        if (!e.is_object()) continue;
        VideoMessage m{engine::Resources::Load<engine::VideoClip>(Text(e, "video")),
                       Text(e, "gpLink"), Text(e, "title"), Text(e, "packageName")};
        if (!m.video) continue;  // the loader said why
        info.Videos.push_back(std::move(m));
    }
    return info;
}

}  // namespace GameCenter

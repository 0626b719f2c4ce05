#pragma once
// The promotion trailers: those the recommendation library announces (VideoData, read from its
// JSON array) and those built into the game (VideoMessage, listed by the asset "VideoInfo").
#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoClip.h"

namespace GameCenter {

struct VideoData {
    std::string video_url;  // download address, "&", the trailer's key
    std::string pkg_url;    // the promoted game's store link
    std::string text_title;
    std::string package_name;
};

// The library's JSON array of announcements; an answer that is not such an array gives none,
// and an entry of the wrong shape is skipped (missing strings read as "").
std::vector<VideoData> ReadVideoData(const std::string& json);

struct VideoMessage {
    std::shared_ptr<engine::VideoClip> video;
    std::string gpLink;
    std::string title;
    std::string packageName;
};

struct LocalVideoInfo {
    std::vector<VideoMessage> Videos;

    // The built-in trailers listed at the resource path (the game uses "VideoInfo"). A missing
    // or malformed list, or a clip the build did not make, is an error of the shipped data: it
    // is logged and that trailer (or the whole list) is left out.
    static LocalVideoInfo Load(const std::string& resourcePath);
};

}  // namespace GameCenter

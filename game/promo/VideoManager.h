#pragma once
// The list of promotion trailers for the home screen's video frame. Trailers announced by the
// recommendation library ("org.tarnworks.recommend.cloudv5.TilecastCloudV5") are downloaded into
// the "Videos" folder of the data folder, each as its key (the file's MD5) followed by ".mp4",
// and played from there; the trailers built into the game (the asset "VideoInfo") whose games are
// not installed are the fallback. Main thread only; the library's data-ready callback reaches it
// through the main-thread queue.
#include <string>
#include <utility>
#include <vector>

#include "game/promo/VideoData.h"

namespace GameCenter {

// A small map that keeps its keys in insertion order (the order trailers are taken in).
class OrderedMap {
  public:
    const std::string* Find(const std::string& key) const;
    // Adds the key, or replaces its value.
    void Set(const std::string& key, std::string value);
    void Remove(const std::string& key);
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::pair<std::string, std::string>& at(size_t i) const { return entries_[i]; }

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

class VideoManager {
  public:
    static constexpr const char* AndroidObjectName =
        "org.tarnworks.recommend.cloudv5.TilecastCloudV5";

    // Whether promotion videos are on; the first call sets the manager up.
    static bool GetEnable();
    // Rebuilds the trailer lists from the library's announcements and the folder's files, and
    // downloads what is announced but missing.
    static void GetVideo();
    // Drops a trailer whose file went bad, then refreshes (which fetches it again).
    static void FileLost(const std::string& key);
    static std::string Label();
    static std::string GetInstalledPackages();
    static void LoadVideo(const std::string& name, const std::string& url);
    static int PlayerIntervalTimes();

    // Downloaded trailers (key -> file), announced details by key, and the built-in fallback.
    static const OrderedMap& VideoPath();
    static const OrderedMap& links();
    static const OrderedMap& titles();
    static const OrderedMap& packages();
    static const std::vector<VideoMessage>& VideoMessages();
    // The "Videos" folder.
    static const std::string& Folder();
};

}  // namespace GameCenter

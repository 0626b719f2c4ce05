/*
 * Keeps the trailer lists in step with what the recommendation library announces and what lies in
 * the trailer folder. GetEnable sets everything up on first use, and GetVideo goes through it
 * before it touches the lists. A refresh empties the maps, fills the details from the
 * announcements, matches them against the files on disk and hands the rest to LoadVideo, whose
 * completion handler adds each finished file. All state sits in one object, and a null library
 * pointer in it means that promotion videos are off.
 */
#include "game/promo/VideoManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/android/AndroidJavaClass.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/Md5.h"
#include "game/promo/DownLoadManager.h"
#include "game/promo/GameCenterAndroidUtil.h"
#include "game/promo/TilecastCloudInter.h"
#include "game/publisher/Loom.h"

namespace GameCenter {

// The pointer goes into the vector, so it holds only until the next Set, Remove or Clear.
const std::string* OrderedMap::Find(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// A replaced key keeps its place: setting a, b and then a again leaves the order a, b.
void OrderedMap::Set(const std::string& key, std::string value) {
    for (auto& e : entries_)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(key, std::move(value));
}

void OrderedMap::Remove(const std::string& key) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
}

namespace {

namespace fs = std::filesystem;

struct State {
    bool _isInit = false;
    bool enabled = false;
    // Null before set-up and after a failed one; callers test it before each use.
    std::unique_ptr<engine::AndroidJavaClass> TilecastCloudV5;
    std::shared_ptr<TilecastCloudInter> listener;
    int PlayerIntervalTimes = 0;
    std::string _path;
    // All five are keyed by the trailer's MD5. VideoPath holds files ready to play, the other four
    // the announced details, so a trailer still being fetched is missing from VideoPath alone.
    OrderedMap VideoPath, links, titles, packages, videoLinks;
    std::vector<VideoMessage> VideoMessages;
};

State& S() { return engine::StateResetWithEngine<State>(); }

// The library's calls raise a Java error when it is missing or fails; promotion videos are then
// simply off, as the frame must never take the home screen down.
template <class F>
auto Guarded(const char* what, F call, decltype(call()) fallback) -> decltype(call()) {
    // Only the Java bridge's exception is turned into the fallback; other exceptions pass through.
    try {
        return call();
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning(std::string("VideoManager: ") + what + " failed: " + e.what());
        return fallback;
    }
}

void Init() {
    State& s = S();
    // Set before the library is tried, so a failed start is not repeated on every call.
    s._isInit = true;
    s.TilecastCloudV5.reset();
    try {
        s.TilecastCloudV5 =
            std::make_unique<engine::AndroidJavaClass>(VideoManager::AndroidObjectName);
        s.TilecastCloudV5->CallStatic("init", GameCenterAndroidUtil::CurrentActivity());
        s.listener = std::make_shared<TilecastCloudInter>();
        s.TilecastCloudV5->CallStatic(
            "setTilecastCloudInterListener",
            std::static_pointer_cast<engine::AndroidJavaProxy>(s.listener));
        // If an earlier call throws, the interval keeps its starting value of 0.
        s.PlayerIntervalTimes = s.TilecastCloudV5->CallStatic<int>("getPlayerIntervalTimes");
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogWarning(std::string("VideoManager: the recommendation library is "
                                              "unavailable: ") +
                                  e.what());
        // The object may exist although a later call failed; dropping it makes a half-started
        // library count as off.
        s.TilecastCloudV5.reset();
    }
    // The library calls back on its own thread; the queue it hands over to must exist first.
    Halden::Library::Loom::Init();

    s._path = (fs::path(engine::Application::persistentDataPath()) / "Videos").string();
    // With an error code the call does not throw, so a folder that cannot be made ends in a
    // warning.
    std::error_code ec;
    fs::create_directories(s._path, ec);
    if (ec)
        engine::Debug::LogWarning("VideoManager: cannot create " + s._path + ": " + ec.message());

    s.VideoMessages.clear();
    // The range binds to a member of the temporary, which keeps it alive for the loop and lets its
    // entries be moved out. Installed games are filtered here only, so one installed later stays
    // listed until the next set-up.
    for (VideoMessage& m : LocalVideoInfo::Load("VideoInfo").Videos)
        if (!GameCenterAndroidUtil::IsInstalled(m.packageName))
            s.VideoMessages.push_back(std::move(m));
}

// The key and address of an announcement, or false when it cannot be stored safely.
bool SplitVideoUrl(const std::string& videoUrl, std::string& address, std::string& key) {
    // Splits at the first "&": "host/a.mp4&K" gives the address "host/a.mp4" and the key K. An
    // address with an "&" of its own leaves a longer rest, which fails the MD5 check below.
    const size_t amp = videoUrl.find('&');
    if (amp == std::string::npos) return false;
    address = videoUrl.substr(0, amp);
    key = videoUrl.substr(amp + 1);
    return engine::net::IsMd5Hex(key) && !address.empty();
}

}  // namespace

bool VideoManager::GetEnable() {
    State& s = S();
    if (!s._isInit) Init();
    if (!s.TilecastCloudV5) return false;
    return Guarded(
        "getTilecastEnable",
        [&] { return s.TilecastCloudV5->CallStatic<int>("getTilecastEnable") == 1; }, false);
}

void VideoManager::GetVideo() {
    if (!GetEnable()) return;
    State& s = S();
    // Emptied before the library is asked, so a failed or empty answer leaves no downloaded
    // trailers listed. The files stay on disk in that case, because the clean-up comes after the
    // early return.
    s.videoLinks.Clear();
    s.links.Clear();
    s.titles.Clear();
    s.VideoPath.Clear();
    s.packages.Clear();

    const std::string info = Guarded(
        "getTilecastInfo",
        [&] {
            return s.TilecastCloudV5->CallStatic<std::string>(
                "getTilecastInfo", GameCenterAndroidUtil::CurrentActivity(),
                engine::Settings::GetString("app.identifier", ""),
                engine::Settings::GetString("app.version", ""));
        },
        std::string());
    if (info.empty()) return;

    // Keys still to be fetched: every valid announcement goes in, and those found on disk come out
    // again.
    std::vector<std::string> wanted;
    for (const VideoData& v : ReadVideoData(info)) {
        std::string address, key;
        if (!SplitVideoUrl(v.video_url, address, key)) {
            engine::Debug::LogWarning("VideoManager: announcement without a valid trailer key: " +
                                      v.video_url);
            continue;
        }
        // A key announced twice is fetched once; the later entry's address and texts replace the
        // earlier ones.
        if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) wanted.push_back(key);
        s.videoLinks.Set(key, address);
        s.links.Set(key, v.pkg_url);
        s.titles.Set(key, v.text_title);
        s.packages.Set(key, v.package_name);
    }

    std::error_code ec;
    // The paths are collected first because files are deleted below, and it is unspecified whether
    // a running directory iterator notices that.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(s._path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".mp4")
            files.push_back(it->path());
    // Directory order is unspecified; sorting makes the order of VideoPath repeatable. Trailers
    // downloaded later are appended as they finish.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        // The key is everything before the first dot, so two files can share one; the first in
        // sorted order is then kept in VideoPath.
        const std::string key = name.substr(0, name.find('.'));
        if (s.videoLinks.Find(key)) {
            if (!s.VideoPath.Find(key)) s.VideoPath.Set(key, file.string());
            std::erase(wanted, key);
        } else {
            // Files of trailers that are no longer announced are deleted, which keeps the folder
            // from growing.
            fs::remove(file, ec);
        }
    }
    // Each key in wanted was also set in videoLinks above, so the pointer is not null here.
    for (const std::string& key : wanted)
        LoadVideo(key, *s.videoLinks.Find(key));
}

void VideoManager::FileLost(const std::string& key) {
    State& s = S();
    // The damaged file goes too: left in the folder under its key, the refresh would take it
    // for the trailer again and never fetch a good copy.
    if (engine::net::IsMd5Hex(key)) {
        std::error_code ec;
        fs::remove(fs::path(s._path) / (key + ".mp4"), ec);
    }
    // GetVideo clears these maps only while videos are on, so the key's details are removed here
    // first.
    s.videoLinks.Remove(key);
    s.links.Remove(key);
    s.titles.Remove(key);
    s.packages.Remove(key);
    GetVideo();
}

// Empty when the library is off or the call fails; the two cases look the same to the caller.
std::string VideoManager::Label() {
    State& s = S();
    if (!s._isInit) Init();
    if (!s.TilecastCloudV5) return "";
    return Guarded(
        "GetTileCastLabel",
        [&] { return s.TilecastCloudV5->CallStatic<std::string>("GetTileCastLabel"); },
        std::string());
}

std::string VideoManager::GetInstalledPackages() {
    State& s = S();
    if (!s._isInit) Init();
    if (!s.TilecastCloudV5) return "";
    return Guarded(
        "GetInstalledPackage",
        [&] { return s.TilecastCloudV5->CallStatic<std::string>("GetInstalledPackage"); },
        std::string());
}

// The trailer enters VideoPath when the completion handler runs, or when a later refresh finds its
// file.
void VideoManager::LoadVideo(const std::string& name, const std::string& url) {
    // The name becomes a file name: only a trailer key may.
    if (!engine::net::IsMd5Hex(name)) return;
    const std::string path = (fs::path(S()._path) / (name + ".mp4")).string();
    auto task = std::make_shared<DownloadTask>();
    task->filePath = path;
    task->url = url;
    // The key doubles as the expected digest of the file.
    task->md5 = name;
    // Name and path are captured by value because the handler can outlive this call, and the state
    // is looked up again when it runs.
    task->OnDownloadCompelete = [name, path](const DownloadTask&) {
        State& s = S();
        // A refresh in the meantime may have listed the file already; that entry is kept.
        if (!s.VideoPath.Find(name)) s.VideoPath.Set(name, path);
    };
    DownLoadManager::GetInstance()->DownLoadFile(task);
}

int VideoManager::PlayerIntervalTimes() {
    // Asked afresh: the library's rules may have arrived since the manager started.
    State& s = S();
    // Does not trigger the set-up: before it the answer is 0. When the call fails, the last known
    // value is passed as the fallback and so survives.
    if (s.TilecastCloudV5)
        s.PlayerIntervalTimes = Guarded(
            "getPlayerIntervalTimes",
            [&] { return s.TilecastCloudV5->CallStatic<int>("getPlayerIntervalTimes"); },
            s.PlayerIntervalTimes);
    return s.PlayerIntervalTimes;
}
// These accessors return references into the live state without setting it up, so a refresh
// changes what callers hold.
const OrderedMap& VideoManager::VideoPath() { return S().VideoPath; }
const OrderedMap& VideoManager::links() { return S().links; }
const OrderedMap& VideoManager::titles() { return S().titles; }
const OrderedMap& VideoManager::packages() { return S().packages; }
const std::vector<VideoMessage>& VideoManager::VideoMessages() { return S().VideoMessages; }
const std::string& VideoManager::Folder() { return S()._path; }

}  // namespace GameCenter

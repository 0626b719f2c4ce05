/*
 * Turns a clip's asset path into a VideoClip that names an .mp4 file in one folder, and registers
 * that loader along with the VideoPlayer component. The folder is process-wide state shared by the
 * loader and the setter, and it must be known before the first clip is loaded.
 */
#include "engine/video/VideoClip.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

// The environment is read once, on the first call; a folder set later replaces that value for the
// clips loaded from then on.
std::string& Folder() {
    static std::string folder = [] {
        const char* env = std::getenv("GAPSHOT_VIDEOS");
        return std::string(env ? env : "");
    }();
    return folder;
}

std::shared_ptr<VideoClip> LoadClip(const std::string& assetPath) {
    // Only the last part names the clip: the folder is the build's, never the asset path's.
    const std::string name = std::filesystem::path(assetPath).filename().string();
    if (Folder().empty()) {
        Debug::LogError("VideoClip: no folder of built-in clips is set; cannot load " + assetPath);
        return nullptr;
    }
    const std::filesystem::path file = std::filesystem::path(Folder()) / (name + ".mp4");
    // With an error code, a path that cannot be examined counts as missing instead of throwing. An
    // asset path ending in a slash has an empty name and is refused too, while "videos/intro"
    // looks for intro.mp4.
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(file, ec)) {
        Debug::LogError("VideoClip: " + file.string() + " is missing (the build makes it)");
        return nullptr;
    }
    return std::make_shared<VideoClip>(VideoClip{name, file.string()});
}

}  // namespace

void SetVideoClipFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& VideoClipFolder() { return Folder(); }

void RegisterVideoTypes() {
    Resources::RegisterLoader(AssetKind<VideoClip>::kName, [](const std::string& path) {
        return std::static_pointer_cast<void>(LoadClip(path));
    });
    TypeRegistry::Register<VideoPlayer>("VideoPlayer", [](TypeBuilder<VideoPlayer>& t) {
        t.Field("clip", &VideoPlayer::clip)
            .Field("url", &VideoPlayer::url)
            .Field("isLooping", &VideoPlayer::isLooping)
            .Field("playOnAwake", &VideoPlayer::playOnAwake)
            .Field("maxWidth", &VideoPlayer::maxWidth);
    });
}

}  // namespace engine

#pragma once
// A video built into the game. The clips are made by the build from the descriptions in
// assets/videos/ (no video file lives in the repository) and written to one folder of the build,
// which the application names at start-up; a clip's asset path is "videos/" and its name.
#include <string>

#include "engine/core/Resources.h"

namespace engine {

struct VideoClip {
    std::string name;
    std::string path;  // the file the build wrote
};
template <>
struct AssetKind<VideoClip> {
    static constexpr const char* kName = "videoclip";
};

// Where the build wrote the clips: what was set, else $GAPSHOT_VIDEOS (the tests' environment),
// else "" (clips then fail to load, with a message).
void SetVideoClipFolder(std::string folder);
const std::string& VideoClipFolder();

// The clip loader and the VideoPlayer component type. Idempotent.
void RegisterVideoTypes();

}  // namespace engine

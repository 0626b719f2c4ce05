#pragma once
// JSON files of the assets folder (scenes, prefabs), found by asset path and parsed with a
// message that points at the line and column of a syntax error.
#include <optional>
#include <string>

#include "engine/assets/LoadResult.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct JsonFile {
    std::string assetPath;  // as found inside the assets folder: "prefabs/rewardButton.json"
    std::string display;    // how messages name it: "assets/prefabs/rewardButton.json"
    Json doc;
};

// The path inside the assets folder of a JSON asset named with or without ".json". When no file
// has exactly that name, folder and file names that differ only in letter case are accepted, so
// "Prefabs/guidePanel" finds "prefabs/guidePanel.json". Paths that climb out of the folder are
// refused.
std::optional<std::string> LocateJsonAsset(const std::string& path);

// "assets/<path>": the name messages give to a file of the assets folder.
std::string DisplayAssetPath(const std::string& assetPath);

// Reads and parses a located asset ("//" and "/* */" comments allowed).
LoadResult<JsonFile> ReadJsonAsset(const std::string& assetPath);

}  // namespace engine

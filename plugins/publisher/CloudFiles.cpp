/*
 * Looks up configuration text in a folder taken from the settings at each call, leaving the name
 * check, the containment check and the capped read to SafePath.
 */
#include "plugins/publisher/CloudFiles.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SafePath.h"
#include "engine/core/Settings.h"

namespace plugins::publisher {

bool CloudFiles::IsPlainFileName(const std::string& fileName) {
    return engine::SafePath::IsPlainFileName(fileName);
}

std::optional<std::string> CloudFiles::Read(const std::string& fileName) {
    const std::string folder = engine::Settings::GetString(kFolderSetting);
    if (folder.empty() || !IsPlainFileName(fileName)) return std::nullopt;
    // The exact name wins over the one with ".json" added. A candidate that is missing, outside
    // the folder or too large does not end the search; the next is still tried.
    for (const std::string& name : {fileName, fileName + ".json"}) {
        const auto path = engine::SafePath::FileInside(folder, name);
        if (!path) continue;
        bool tooLarge = false;
        if (auto text = engine::SafePath::ReadCapped(*path, kMaxBytes, &tooLarge)) return text;
        if (tooLarge)
            engine::Debug::LogWarning(
                fmt::format("The cloud file {} is larger than {} bytes; it is not read",
                            path->string(), kMaxBytes));
    }
    return std::nullopt;
}

}  // namespace plugins::publisher

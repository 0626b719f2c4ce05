#include "plugins/publisher/CloudFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Settings.h"

namespace plugins::publisher {

namespace fs = std::filesystem;

bool CloudFiles::IsPlainFileName(const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    if (fileName.front() == '.') return false;
    return fileName.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

std::optional<std::string> CloudFiles::Read(const std::string& fileName) {
    const std::string folder = engine::Settings::GetString(kFolderSetting);
    if (folder.empty() || !IsPlainFileName(fileName)) return std::nullopt;
    for (const std::string& name : {fileName, fileName + ".json"}) {
        const fs::path path = fs::path(folder) / name;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

}  // namespace plugins::publisher

#pragma once
// The desktop SDK's remote configuration files: read from the folder named by the setting
// "publisher.cloudFolder". Only plain file names are looked up and a symbolic link is followed only
// to a file of the same folder, so a name from outside can never reach a file beyond that folder;
// a file above kMaxBytes is not read.
#include <cstdint>
#include <optional>
#include <string>

namespace plugins::publisher {

class CloudFiles {
  public:
    static constexpr const char* kFolderSetting = "publisher.cloudFolder";
    // Remote settings are a few hundred bytes; a megabyte is plenty.
    static constexpr std::uintmax_t kMaxBytes = 1 << 20;

    // The text of `fileName` (or `fileName`.json) in the folder; nullopt when there is no
    // folder, no such file, the name is not a plain file name, the file lies outside the folder or
    // it is too large.
    static std::optional<std::string> Read(const std::string& fileName);
    static bool IsPlainFileName(const std::string& fileName);
};

}  // namespace plugins::publisher

#pragma once
// The desktop SDK's remote configuration files: read from the folder named by the setting
// "publisher.cloudFolder". Only plain file names are looked up, so a name from outside can never
// reach a file beyond that folder.
#include <optional>
#include <string>

namespace plugins::publisher {

class CloudFiles {
  public:
    static constexpr const char* kFolderSetting = "publisher.cloudFolder";

    // The text of `fileName` (or `fileName`.json) in the folder; nullopt when there is no
    // folder, no such file or the name is not a plain file name.
    static std::optional<std::string> Read(const std::string& fileName);
    static bool IsPlainFileName(const std::string& fileName);
};

}  // namespace plugins::publisher

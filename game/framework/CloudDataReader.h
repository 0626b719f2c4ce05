#pragma once
// Where the remote settings come from: the publisher's cloud file "td_CloudData" when the
// content source delivers one, else the packaged copy "JsonData/td_CloudData".
//
// The content source is a hook so that this code does not depend on the publisher bridge (which
// sits above the framework): at start-up, before DataManager::Start, the bridge side installs
//   CloudDataReader::SetContentSource(
//       [](const std::string& f) { return TarnwickSDK::GetCloudFileContent(f); });
// Without one, the packaged copy is used.
#include <functional>
#include <optional>
#include <string>

#include "game/framework/GameCloudData.h"

namespace Script::Data {

class CloudDataReader {
  public:
    static constexpr const char* kCloudFile = "td_CloudData";
    static constexpr const char* kPackagedResource = "JsonData/td_CloudData";

    // Answers the content of a cloud file, or nothing when there is none.
    using ContentSource = std::function<std::optional<std::string>(const std::string& file)>;
    static void SetContentSource(ContentSource source);

    // The settings to apply. A cloud text that is absent or empty falls back to the packaged
    // copy; so does a broken cloud text (a warning: it comes from outside). A missing or broken
    // packaged copy is a fault of the package: logged as an error, nothing returned, and the
    // caller keeps its values.
    static std::optional<GameCloudData> Read();
    // Why the last Read returned nothing; empty after a successful one.
    static const std::string& LastError();
};

}  // namespace Script::Data

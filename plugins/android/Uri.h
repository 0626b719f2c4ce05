#pragma once
// android.net.Uri, parsed enough for the links the game opens: scheme, host, path and query
// parameters of "market://details?id=..." and "https://host/path?x=y".
#include <optional>
#include <string>

#include "engine/android/JavaObject.h"

namespace plugins::android {

class Uri : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.net.Uri";

    explicit Uri(std::string text);

    const std::string& text() const { return text_; }
    // Empty when the text has none.
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    const std::string& path() const { return path_; }
    // The first value of the query parameter `name`, percent escapes decoded.
    std::optional<std::string> QueryParameter(const std::string& name) const;
    std::string ToJavaString() const override { return text_; }

  private:
    std::string text_;
    std::string scheme_;
    std::string host_;
    std::string path_;
    std::string query_;
};

void RegisterUriClass();

}  // namespace plugins::android

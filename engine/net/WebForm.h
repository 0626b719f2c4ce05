#pragma once
// The fields of a form post, sent in the order they were added as
// application/x-www-form-urlencoded.
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

class WebForm {
  public:
    void AddField(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // name=value pairs joined by "&", each side percent-escaped (letters, digits and "-._~" stay).
    std::string Encoded() const;

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Percent-escapes everything but letters, digits and "-._~" (upper-case hexadecimal).
std::string FormEscape(const std::string& text);

}  // namespace engine::net

#pragma once
// java.util.Locale: a language (lower case) and a country (upper case); getDefault answers the
// device's locale, or null when the device has none.
#include <string>

#include "engine/android/JavaObject.h"

namespace plugins::android {

class Locale : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "java.util.Locale";
    Locale(const std::string& language, const std::string& country);
    const std::string& language() const { return language_; }
    const std::string& country() const { return country_; }
    // "en_US", "en", "_US"
    std::string ToJavaString() const override;

  private:
    std::string language_;
    std::string country_;
};

void RegisterLocaleClass();

}  // namespace plugins::android

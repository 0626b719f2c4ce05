/*
 * Stores locale values in one normalised spelling and registers them as a class callable from the
 * engine's Java side. The constructor settles the case once, so the getters, the joined text and
 * getDefault all work from the same strings. getDefault reads the device at each call and builds a
 * new object.
 */
#include "plugins/android/Locale.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/android/JavaClassRegistry.h"
#include "plugins/android/AndroidDevice.h"

namespace plugins::android {
namespace {
std::string Cased(std::string s, int (*f)(int)) {
    // The lambda takes unsigned char because tolower and toupper are undefined for negative values
    // other than EOF, which a byte above 0x7F gives where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [f](unsigned char c) { return static_cast<char>(f(c)); });
    return s;
}
}  // namespace

Locale::Locale(const std::string& language, const std::string& country)
    : JavaObject(kJavaClass),
      language_(Cased(language, ::tolower)),
      country_(Cased(country, ::toupper)) {}

std::string Locale::ToJavaString() const {
    if (country_.empty()) return language_;
    return language_ + "_" + country_;
}

void RegisterLocaleClass() {
    engine::JavaClassDef c(Locale::kJavaClass);
    c.Constructor([](std::string language) { return std::make_shared<Locale>(language, ""); });
    c.Constructor([](std::string language, std::string country) {
        return std::make_shared<Locale>(language, country);
    });
    c.Static("getDefault", []() -> std::shared_ptr<Locale> {
        const auto& d = AndroidDevice::Get();
        if (d.language.empty()) return nullptr;
        return std::make_shared<Locale>(d.language, d.country);
    });
    c.Method("getLanguage", [](Locale& l) { return l.language(); });
    c.Method("getCountry", [](Locale& l) { return l.country(); });
    engine::JavaClassRegistry::Register(std::move(c));
}

}  // namespace plugins::android

#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace Quorl_Framework {

// The languages the translation table carries; each names one text field of an entry.
enum class LanguageType : std::int32_t { ZH_CN = 0, EN = 1 };

// The entry field of each language; the saved choice is written as this name too.
inline const std::map<LanguageType, std::string>& LanguageFieldNames() {
    static const std::map<LanguageType, std::string> names{{LanguageType::ZH_CN, "zh_cn"},
                                                           {LanguageType::EN, "en"}};
    return names;
}

}  // namespace Quorl_Framework

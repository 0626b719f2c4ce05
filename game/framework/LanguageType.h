#pragma once
#include <cstdint>

namespace Quorl_Framework {

// The languages the translation table carries; each names one text field of an entry.
enum class LanguageType : std::int32_t { ZH_CN = 0, EN = 1 };

}  // namespace Quorl_Framework

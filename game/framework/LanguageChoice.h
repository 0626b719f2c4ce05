#pragma once
// The player's language: the one chosen in the settings panel, kept in the preferences under
// "language" as the entry field it reads ("en" or "zh_cn"); until the player chooses, the
// system's locale decides at every start.
#include <optional>
#include <string_view>

#include "game/framework/LanguageType.h"

namespace Quorl_Framework {

class LanguageChoice {
  public:
    static constexpr const char* kPrefsKey = "language";

    // Chinese for a locale of the language "zh" (any region, script or encoding: "zh_CN.UTF-8",
    // "zh_TW", "zh-Hans"); English for anything else, "C" and the empty name included.
    static LanguageType OfLocale(std::string_view locale);
    // The saved choice; none when nothing, or something unknown, is saved.
    static std::optional<LanguageType> Saved();
    // The saved choice, else the system locale's language.
    static LanguageType Current();
    static void Save(LanguageType language);
};

}  // namespace Quorl_Framework

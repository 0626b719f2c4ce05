/*
 * Picks the display language: a recognised saved choice wins, otherwise the system locale decides.
 * The choice is stored as a name from LanguageFieldNames(), which Save writes and Saved searches
 * in reverse, so changing a name there orphans choices saved under the old one.
 */
#include "game/framework/LanguageChoice.h"

#include <cctype>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Quorl_Framework {

LanguageType LanguageChoice::OfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 names use '-'.
    const size_t end = locale.find_first_of("_-.@");
    // "zh_TW.UTF-8" is cut to "zh"; with no separator, end is npos and the whole text is kept.
    const std::string_view language = locale.substr(0, end);
    // The length test keeps the indexing in bounds and "zho" out. tolower is undefined for
    // negative char values, hence the casts.
    if (language.size() == 2 && std::tolower(static_cast<unsigned char>(language[0])) == 'z' &&
        std::tolower(static_cast<unsigned char>(language[1])) == 'h')
        return LanguageType::ZH_CN;
    return LanguageType::EN;
}

std::optional<LanguageType> LanguageChoice::Saved() {
    // Tells a choice never made from an unknown name, so a first run logs no warning.
    if (!engine::PlayerPrefs::HasKey(kPrefsKey)) return std::nullopt;
    const std::string saved = engine::PlayerPrefs::GetString(kPrefsKey);
    for (const auto& [language, name] : LanguageFieldNames())
        if (saved == name) return language;
    engine::Debug::LogWarning("The saved language \"" + saved +
                              "\" is unknown; the system's is used");
    return std::nullopt;
}

LanguageType LanguageChoice::Current() {
    if (auto saved = Saved()) return *saved;
    return OfLocale(engine::Application::systemLocale());
}

void LanguageChoice::Save(LanguageType language) {
    const auto& names = LanguageFieldNames();
    // A language missing from the table leaves the earlier saved choice in place.
    if (auto it = names.find(language); it != names.end())
        engine::PlayerPrefs::SetString(kPrefsKey, it->second);
}

}  // namespace Quorl_Framework

#pragma once
// Answers text lookups by key for the current language, from the translation table. Added by
// GameEntry to the object that survives scene loads, so it exists before any scene text asks.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/LanguageType.h"

namespace Quorl_Framework {

class LanguageMgr : public engine::ComponentOf<LanguageMgr> {
  public:
    // The most recently created manager; null once it is destroyed.
    static LanguageMgr* Instance();

    LanguageType currentLanguage = LanguageType::EN;
    // The entry field each language reads.
    const std::map<LanguageType, std::string> languageTypeName{{LanguageType::ZH_CN, "zh_cn"},
                                                               {LanguageType::EN, "en"}};

    void Awake() override;
    void OnDestroy() override;

    // The text of `key` in the current language. A key the table lacks, or a language with no
    // text field, shows the key itself; an entry whose text is empty shows the empty text.
    // Without a manager the game's own language, English, is used.
    static std::string GetText(const std::string& key);
    static LanguageType CurrentLanguage();
};

}  // namespace Quorl_Framework

#pragma once
// Answers text lookups by key for the current language, from the translation table. Added by
// GameEntry to the object that survives scene loads, so it exists before any scene text asks.
//
// The language is the player's choice (LanguageChoice.h), read when the manager is created.
// Changing it redraws at once: every TranslateText fills its text again, then the listeners
// that set texts from code redraw theirs.
#include <functional>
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
    const std::map<LanguageType, std::string> languageTypeName = LanguageFieldNames();

    void Awake() override;
    void OnDestroy() override;

    // The text of `key` in the current language. A key the table lacks, or a language with no
    // text field, shows the key itself; an entry whose text is empty shows the empty text.
    // Without a manager the game's own language, English, is used.
    static std::string GetText(const std::string& key);
    static LanguageType CurrentLanguage();

    // The player's choice: saved with the preferences and shown at once. Without a manager it
    // is only saved, for the next start.
    static void SetLanguage(LanguageType language);
    // Calls `redraw` after each change of language while `owner` lives.
    static void OnLanguageChanged(const engine::Object* owner, std::function<void()> redraw);
};

}  // namespace Quorl_Framework

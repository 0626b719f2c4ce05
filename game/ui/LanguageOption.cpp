/*
 * Wires one button for each entry of LanguageFieldNames and repaints the row when the language
 * changes. Start and Choose both end in Draw, which reads the current language back from
 * LanguageMgr, so the row shows the stored setting instead of keeping its own copy.
 */
#include "game/ui/LanguageOption.h"

#include "engine/ui/Image.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"

using Quorl_Framework::LanguageFieldNames;
using Quorl_Framework::LanguageMgr;
using Quorl_Framework::LanguageType;

void LanguageOption::Start() {
    for (const auto& [language, name] : LanguageFieldNames()) {
        // The handler runs long after the loop, so it captures its own copy; C++17 also forbids
        // capturing a structured binding.
        const LanguageType chosen = language;
        PanelParts::OnClick(PanelParts::Part<engine::Button>(this, name.c_str()), this,
                            [this, chosen] { Choose(chosen); });
    }
    Draw();
}

void LanguageOption::Choose(LanguageType language) {
    LanguageMgr::SetLanguage(language);
    Draw();
}

void LanguageOption::Draw() {
    const auto* on = PanelParts::Part<engine::Image>(this, "onimg");
    const auto* off = PanelParts::Part<engine::Image>(this, "offimg");
    for (const auto& [language, name] : LanguageFieldNames()) {
        const bool chosen = language == LanguageMgr::CurrentLanguage();
        engine::GameObject* button = PanelParts::Child(this, name.c_str());
        if (!button) continue;
        if (auto* face = button->GetComponent<engine::Image>())
            if (const auto* look = chosen ? on : off) face->sprite = look->sprite;
        if (engine::Transform* mark = button->transform()->Find("check"))
            mark->gameObject()->SetActive(chosen);
    }
}

/*
 * Wires the accessibility switches to their stored choices and redraws them. A click goes through
 * Toggle, which stores the flipped value and then calls Draw. Draw reads each state back from
 * AccessPrefs, so the component keeps no copy that could go stale. A switch is found by path, the
 * row's name plus "/switch", which ties RowName to the object names in the prefab.
 */
#include "game/ui/AccessOptions.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/ui/HighContrastHud.h"

using AccessPrefs::Option;

namespace {

std::string SwitchPath(Option option) {
    return std::string(AccessOptions::RowName(option)) + "/switch";
}

}  // namespace

const char* AccessOptions::RowName(Option option) {
    switch (option) {
        case Option::HoldFree:
            return "holdFree";
        case Option::CalmEffects:
            return "calmEffects";
        case Option::HighContrast:
            return "highContrast";
    }
    // A value outside the cases gives an empty name, and its switch path becomes "/switch".
    return "";
}

void AccessOptions::Start() {
    for (Option option : AccessPrefs::kOptions)
        PanelParts::OnClick(PanelParts::Part<engine::Button>(this, SwitchPath(option).c_str()),
                            this, [this, option] { Toggle(option); });
    Draw();
}

void AccessOptions::OnEnable() { Draw(); }

void AccessOptions::Toggle(Option option) {
    AccessPrefs::Set(option, !AccessPrefs::IsOn(option));
    // The texts on screen change with the switch, not at the next battle.
    if (option == Option::HighContrast) HighContrastHud::Refresh();
    Draw();
}

void AccessOptions::Draw() {
    for (Option option : AccessPrefs::kOptions) {
        const std::string path = SwitchPath(option);
        auto* button = PanelParts::Part<engine::Button>(this, path.c_str());
        // A row without a switch button is skipped, and the remaining rows still draw.
        if (!button) continue;
        const bool on = AccessPrefs::IsOn(option);
        if (auto* text = PanelParts::Part<engine::Text>(button, "text")) {
            text->text = Quorl_Framework::LanguageMgr::GetText(on ? "switch_on" : "switch_off");
            text->alignment = on ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
        }
        // The button's own picture borrows the sprite of its "onimg" or "offimg" child; without
        // that child it keeps the face it had.
        if (auto* face = button->gameObject()->GetComponent<engine::Image>())
            if (auto* look = PanelParts::Part<engine::Image>(button, on ? "onimg" : "offimg"))
                face->sprite = look->sprite;
    }
}

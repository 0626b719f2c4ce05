/*
 * Gives texts under a ContrastScope an outline of opposite tone and can take it back. A text is
 * dressed in OnTextShown when it appears, or through Refresh and Apply when the option is
 * switched. A ContrastOutline on the text stores its former shadow and renews the outline's colour
 * in LateUpdate.
 */
#include "game/ui/HighContrastHud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/framework/AccessPrefs.h"

namespace HighContrastHud {
namespace {

// Decodes an sRGB channel to linear light, which the luminance weights require: 0.5 becomes about
// 0.214.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(const engine::Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Keeps a text's outline opposite to the text's colour as the game recolours it (the clock
// turning red, the current level of the strip), and remembers the text's own shadow.
class ContrastOutline : public engine::ComponentOf<ContrastOutline> {
  public:
    bool hadShadow = false;
    engine::Color ownColor;
    engine::Vec2 ownDistance;
    bool ownOutline = false;

    void LateUpdate() override { Follow(); }

    void Follow() {
        auto* text = GetComponent<engine::Text>();
        auto* shadow = GetComponent<engine::Shadow>();
        if (!text || !shadow) return;
        shadow->effectColor = OutlineFor(text->color);
        shadow->effectDistance = engine::Vec2(kOutlineReach, -kOutlineReach);
        shadow->outline = true;
    }
};

void Restore(engine::GameObject& go) {
    auto* own = go.GetComponent<ContrastOutline>();
    if (!own) return;
    if (auto* shadow = go.GetComponent<engine::Shadow>()) {
        if (own->hadShadow) {
            shadow->effectColor = own->ownColor;
            shadow->effectDistance = own->ownDistance;
            shadow->outline = own->ownOutline;
        } else {
            // The text had no shadow of its own, so the one Outline added is switched off.
            shadow->SetEnabled(false);
        }
    }
    own->SetEnabled(false);
}

void Outline(engine::GameObject& go) {
    auto* own = go.GetComponent<ContrastOutline>();
    auto* shadow = go.GetComponent<engine::Shadow>();
    // The former look is saved just once, when the component is first added. Saving it again on a
    // repeated call would record the contrast outline as the text's own.
    if (!own) {
        own = go.AddComponent<ContrastOutline>();
        own->hadShadow = shadow != nullptr;
        if (shadow) {
            own->ownColor = shadow->effectColor;
            own->ownDistance = shadow->effectDistance;
            own->ownOutline = shadow->outline;
        }
    }
    if (!shadow) shadow = go.AddComponent<engine::Shadow>();
    shadow->SetEnabled(true);
    own->SetEnabled(true);
    own->Follow();
}

bool Wanted() { return AccessPrefs::IsOn(AccessPrefs::Option::HighContrast); }

void Dress(engine::GameObject& go, bool on) {
    if (on)
        Outline(go);
    else
        Restore(go);
}

// Cheap for the texts outside every scope (a walk up the parents); the option is read only for
// the others.
void OnTextShown(engine::Text& text) {
    engine::GameObject* go = text.gameObject();
    if (go && go->GetComponentInParent<ContrastScope>()) Dress(*go, Wanted());
}

}  // namespace

void Install() { engine::Text::SetShowWatcher(&OnTextShown); }

void Refresh() {
    const bool on = Wanted();
    // Hidden scopes are passed over here; their texts are dressed by OnTextShown when they appear.
    for (engine::GameObject* root : engine::Engine::Get().RootObjects())
        for (ContrastScope* scope : root->GetComponentsInChildren<ContrastScope>(false))
            Apply(*scope->gameObject(), on);
}

// Pure red has luminance 0.2126, above kDarkText, so it gets the black outline at 0.2626 / 0.05,
// about 5.25:1.
engine::Color OutlineFor(const engine::Color& text) {
    return Luminance(text) > kDarkText ? kDarkOutline : kLightOutline;
}

void Apply(engine::GameObject& root, bool on) {
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true))
        Dress(*text->gameObject(), on);
}

// The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
float ContrastRatio(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace HighContrastHud

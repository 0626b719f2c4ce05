#include "game/ui/HighContrastHud.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace HighContrastHud {
namespace {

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
            shadow->SetEnabled(false);
        }
    }
    own->SetEnabled(false);
}

void Outline(engine::GameObject& go) {
    auto* own = go.GetComponent<ContrastOutline>();
    auto* shadow = go.GetComponent<engine::Shadow>();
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

}  // namespace

engine::Color OutlineFor(const engine::Color& text) {
    return Luminance(text) > kDarkText ? kDarkOutline : kLightOutline;
}

void Apply(engine::GameObject& hud, bool on) {
    for (engine::Text* text : hud.GetComponentsInChildren<engine::Text>(true)) {
        if (on)
            Outline(*text->gameObject());
        else
            Restore(*text->gameObject());
    }
}

float ContrastRatio(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace HighContrastHud

#pragma once
// High-contrast battle HUD (AccessPrefs::Option::HighContrast): every text of the HUD gets a
// thick opaque outline of the opposite tone, black round light texts and white round
// dark ones, so its letters stand against the outline whatever the sky behind them (the light
// meadow or the crystal night): at least 4.5:1, white texts at 19:1 and the red low-time clock at
// over 5:1. The outline follows the text as the game recolours it. Off, each text has its own
// look back.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace HighContrastHud {

inline constexpr engine::Color kDarkOutline{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr engine::Color kLightOutline{1.0f, 1.0f, 1.0f, 1.0f};
// Texts of a relative luminance up to this get the light outline: the tone where both outlines
// reach 4.5:1 (from 0.175 to 0.183).
inline constexpr float kDarkText = 0.18f;
// The outline's reach in the text's units (canvas units at 1080 across).
inline constexpr float kOutlineReach = 4.0f;

// Gives every text under `hud` the high-contrast look, or takes it away.
void Apply(engine::GameObject& hud, bool on);

// The outline for a text of colour `text`.
engine::Color OutlineFor(const engine::Color& text);

// The contrast ratio of two colours (1 to 21), from their relative luminances.
float ContrastRatio(const engine::Color& a, const engine::Color& b);

}  // namespace HighContrastHud

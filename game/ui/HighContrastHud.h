#pragma once
// High-contrast texts (AccessPrefs::Option::HighContrast) for what the player reads in play: the
// battle HUD, the counters at the top, the toast, the tutorial's hints. Each text gets a thick
// opaque outline of the opposite tone, black round light texts and white round dark ones, so
// its letters stand against the outline whatever the sky behind them (the light meadow or the
// crystal night): at least 4.5:1, white texts at 19:1 and the red low-time clock at over 5:1.
// The outline follows the text as the game recolours it. Off, each text has its own look back.
//
// Which texts: those at or below an object with a ContrastScope (set in the canvas and the
// tutorial overlay). A text takes the look as it starts to show, however it came there (shown
// with its panel, or made under a shown one in the middle of a battle), so nothing walks the
// interface each frame; a switch of the option reaches the texts on screen at once (Refresh).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Marks a part of the interface whose texts carry the high-contrast look while the option is on.
class ContrastScope : public engine::ComponentOf<ContrastScope> {};

namespace HighContrastHud {

inline constexpr engine::Color kDarkOutline{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr engine::Color kLightOutline{1.0f, 1.0f, 1.0f, 1.0f};
// Texts of a relative luminance up to this get the light outline: the tone where both outlines
// reach 4.5:1 (from 0.175 to 0.183).
inline constexpr float kDarkText = 0.18f;
// The outline's reach in the text's units (canvas units at 1080 across).
inline constexpr float kOutlineReach = 4.0f;

// Lets every text that starts to show under a scope take the look as the option stands. Once,
// at set-up.
void Install();

// Gives every text under `root` the high-contrast look, or takes it away.
void Apply(engine::GameObject& root, bool on);

// Brings every shown scope's texts to the option as it is stored now.
void Refresh();

// The outline for a text of colour `text`.
engine::Color OutlineFor(const engine::Color& text);

// The contrast ratio of two colours (1 to 21), from their relative luminances.
float ContrastRatio(const engine::Color& a, const engine::Color& b);

}  // namespace HighContrastHud

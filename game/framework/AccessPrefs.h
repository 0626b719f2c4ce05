#pragma once
// The player's accessibility choices, kept in the preferences ("prefs.json") so that they survive
// a restart. Every choice is off until the player turns it on in the settings panel:
//  - HoldFree: a tap starts the cannon firing and the next tap stops it, for players who cannot
//    hold a finger down;
//  - CalmEffects: no camera shake and no full-screen flashes;
//  - HighContrast: the battle HUD's texts get a dark backing plate and an outline.
#include <array>
#include <string>

namespace AccessPrefs {

enum class Option { HoldFree, CalmEffects, HighContrast };

inline constexpr std::array kOptions = {Option::HoldFree, Option::CalmEffects,
                                        Option::HighContrast};

// The preference key of an option.
const std::string& Key(Option option);
bool IsOn(Option option);
// Stores the choice; the preferences write it at the end of the frame.
void Set(Option option, bool on);

}  // namespace AccessPrefs

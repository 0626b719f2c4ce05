#pragma once
// The player's accessibility choices, kept in the preferences ("prefs.json") so that they survive
// a restart. Every choice is off until the player turns it on in the settings panel:
//  - HoldFree: a tap starts the cannon firing and the next tap stops it, for players who cannot
//    hold a finger down;
//  - CalmEffects: no camera shake and no full-screen flashes;
//  - HighContrast: the texts read in play (the battle HUD, the toast, the tutorial's hints) get an
//    outline of the opposite tone.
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

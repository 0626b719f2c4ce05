#include "game/framework/AccessPrefs.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"

namespace AccessPrefs {

const std::string& Key(Option option) {
    // Made once: the options are read as texts show in the middle of a battle, which must not
    // allocate.
    static const std::string holdFree = "access_hold_free", calmEffects = "access_calm_effects",
                             highContrast = "access_high_contrast", unknown = "access_unknown";
    switch (option) {
        case Option::HoldFree:
            return holdFree;
        case Option::CalmEffects:
            return calmEffects;
        case Option::HighContrast:
            return highContrast;
    }
    return unknown;
}

bool IsOn(Option option) { return engine::PlayerPrefs::GetInt(Key(option), 0) == 1; }

void Set(Option option, bool on) { engine::PlayerPrefs::SetInt(Key(option), on ? 1 : 0); }

}  // namespace AccessPrefs

#include "game/framework/AccessPrefs.h"

#include "engine/prefs/PlayerPrefs.h"

namespace AccessPrefs {

// Made once: the battle asks for the hold-free choice at every press and release.
const std::string& Key(Option option) {
    static const std::string keys[] = {"access_hold_free", "access_calm_effects",
                                       "access_high_contrast", "access_unknown"};
    switch (option) {
        case Option::HoldFree:
            return keys[0];
        case Option::CalmEffects:
            return keys[1];
        case Option::HighContrast:
            return keys[2];
    }
    return keys[3];
}

bool IsOn(Option option) { return engine::PlayerPrefs::GetInt(Key(option), 0) == 1; }

void Set(Option option, bool on) { engine::PlayerPrefs::SetInt(Key(option), on ? 1 : 0); }

}  // namespace AccessPrefs

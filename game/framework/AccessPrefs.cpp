#include "game/framework/AccessPrefs.h"

#include "engine/prefs/PlayerPrefs.h"

namespace AccessPrefs {

const char* Key(Option option) {
    switch (option) {
        case Option::HoldFree:
            return "access_hold_free";
        case Option::CalmEffects:
            return "access_calm_effects";
        case Option::HighContrast:
            return "access_high_contrast";
    }
    return "access_unknown";
}

bool IsOn(Option option) { return engine::PlayerPrefs::GetInt(Key(option), 0) == 1; }

void Set(Option option, bool on) { engine::PlayerPrefs::SetInt(Key(option), on ? 1 : 0); }

}  // namespace AccessPrefs

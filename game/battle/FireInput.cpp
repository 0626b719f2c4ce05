/*
 * Turns touches into the cannon's press and release commands, according to the hold-free setting.
 */
#include "game/battle/FireInput.h"

#include "game/battle/BulletsGun.h"
#include "game/framework/AccessPrefs.h"

namespace FireInput {

void Touch(BulletsGun& gun, bool down) {
    if (!AccessPrefs::IsOn(AccessPrefs::Option::HoldFree)) {
        if (down)
            gun.OnPress();
        else
            gun.OnRelease();
        return;
    }
    if (!down || !gun.GetGameState()) return;
    // The cannon's own state is the switch, so no second flag can drift from it.
    if (gun.pressing)
        gun.OnRelease();
    else
        gun.OnPress();
}

}  // namespace FireInput

#pragma once
// What a finger on the touch control (or the space bar, or a controller's fire button, which
// press the same control) does to the cannon.
//  - Held, the default: the cannon fires while the finger is down.
//  - Hold-free (AccessPrefs::Option::HoldFree): a tap switches firing on and the next tap
//    switches it off; lifting the finger changes nothing. A tap counts only while the cannon is
//    live (the battle started and the tower has risen), so the tap that starts a battle does not
//    also open fire, and a new tower always starts with the cannon quiet, as it does when held.
// Either way the outcome is the cannon's own press and release commands, so whatever records
// the battle's input sees the same commands however the player produced them.
class BulletsGun;

namespace FireInput {

void Touch(BulletsGun& gun, bool down);

}  // namespace FireInput

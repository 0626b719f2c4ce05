#pragma once
// The battle's camera shakes (a floor crashing down, the cannon wrecked). With calm effects on
// (AccessPrefs::Option::CalmEffects) the camera keeps perfectly still: the shake still runs with
// no strength, so it draws the same random numbers and the battle plays out exactly as it would
// with the shake, only the picture stays put.
namespace CameraShake {

void ShakeMain(float duration, float strength, int vibrato, float randomness, bool fadeOut);

}  // namespace CameraShake

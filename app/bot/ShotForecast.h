#pragma once
// Whether a shot fired now gets through the guard rings: the bot's reading of the rings, from
// what is on screen. Each ring turns about a vertical axis through its centre; a block is seen as
// its world position and its half-width across the ring (along the ring's tangent). The turn is
// extrapolated from the last frames (angle, speed, acceleration), and the shot is checked at the
// moment it crosses each block's circle on its way in.
#include <vector>

#include "engine/core/Math.h"

namespace gapshot::bot {

struct BlockView {
    engine::Vec3 position;
    float halfWidth = 0.5f;
};

struct RingView {
    engine::Vec3 centre;
    float omega = 0;     // degrees per second, in the angle of PlanarAngle (x/z plane)
    float alpha = 0;     // degrees per second squared
    float omegaMax = 0;  // the fastest it has been seen to turn (0: not known yet)
    std::vector<BlockView> blocks;
};

struct ShotView {
    engine::Vec3 origin;
    engine::Vec3 direction;  // normalised
    float speed = 1;
    float radius = 0.2f;
    float launchDelay = 0;  // seconds until the shot leaves (the frame it is fired in)
    // The floor in front may be gone when the shot arrives (it is about to break), so the shot
    // may fly on through the tower and meet the far side of the rings too.
    bool throughTower = false;
};

// Degrees a ring turns in `t` seconds from speed `omega` with acceleration `alpha`, its speed held
// within +-omegaMax when that is known (> 0). A ring that slows to a stop inside that time then
// either turns back (`turnsBack`) or speeds up again the way it was going: the bot cannot know
// which, so it checks both.
float Turned(float omega, float alpha, float omegaMax, float t, bool turnsBack);

// Degrees of a point around a centre in the x/z plane.
float PlanarAngle(const engine::Vec3& centre, const engine::Vec3& point);
// The signed difference a - b wrapped into (-180, 180].
float WrapDegrees(float degrees);

// The smallest gap, in world units along the ring, between the shot and any block when the shot
// crosses that block's circle (negative: they overlap). A large value when no block is in reach.
float ClosestPass(const ShotView& shot, const std::vector<RingView>& rings);

// Whether the shot passes every block with at least `margin` to spare.
bool ShotIsClear(const ShotView& shot, const std::vector<RingView>& rings, float margin);

}  // namespace gapshot::bot

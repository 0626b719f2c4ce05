#pragma once
// The last seconds of a battle before a wreck, kept so the player can watch again why the shot
// failed: for every frame of the last kFrames, the turn of the tower's rings and where the bullets
// in flight were. Kept in place (no allocation while a battle runs); frozen at the moment a bullet
// meets a guard, until the next battle starts.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class GameAllManager;

class LastSeconds {
  public:
    static constexpr int kFrames = 180;  // three seconds of 1/60 s frames
    static constexpr int kMostBullets = 24;

    struct Bullet {
        uint32_t id = 0;  // the same bullet keeps its id from frame to frame
        engine::Vec3 position{0};
    };
    struct Moment {
        std::array<float, 3> rings{};  // outer, middle, inner: local turn in degrees
        std::array<Bullet, kMostBullets> bullets{};
        int bulletCount = 0;
    };
    struct Replay {
        std::vector<Moment> moments;  // oldest first, the last one at the impact
        engine::Vec3 muzzle{0};       // where the shots left the cannon
        engine::Vec3 impact{0};       // where the bullet met the guard
        uint32_t fatal = 0;           // the id of that bullet (0: none seen)
    };

    // A battle starts: nothing is kept, and the frames of this one are taken from now on.
    static void Start();
    // A bullet met a guard at `where`: the frames so far are kept as they are.
    static void Impact(engine::Vec3 where);
    // The frames up to the last impact; empty when the battle under way has had none.
    static Replay Frozen();
    static bool HasFrozen();

  private:
    static void Take();
};

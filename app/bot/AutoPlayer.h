#pragma once
// The bot. Each frame, before the engine's tick, it looks at the game and acts through the same
// input a player has: the finger on the touch area, clicks on buttons. It holds the finger down
// only while a shot fired now would pass every guard, fires the laser when it is ready, revives
// with a video when the clock runs out and confirms the notices and the finish panel.
//
// From the screen (objects shown and their texts, by the shared interface paths): which panels
// and notices show, whether the laser and finish buttons can be pressed, the home screen.
//
// Beyond the screen it reads these from game objects, exactly:
// - the guard rings of the tower being played (GameAllManager::CurrentTower, its outBlock,
//   midBlock and innerBlock): their world turn and the world positions and collider sizes of
//   their active blocks, in place of the pixels a player sees;
// - the cannon (GameAllManager::bullet): whether it fires (GetGameState), whether its fire is
//   switched on (pressing: in hold-free mode the bot taps to switch it, its finger never staying
//   down) and whether a panel holds it (pausing), its muzzle, bulletSpeed and attackValue, the
//   collider radius of its bullet template and how many of its bullets are in flight;
// - the bottom floor's hit points (TowerBuilder::BottomPiece()->healthValue), to tell whether
//   the floor may break before a shot arrives;
// - the battle manager's tower clock (TowerTime, only to count a revive offer as a wreck) and
//   its readiness of a rewarded video (RewardVideoIsReady);
// - the interface controller's fireStart (a battle is under way).
// Between levels (UpgradeShopper, AutoplayRun) it reads and sets the player record and reads
// the upgrade prices through the data manager, and the level's tower count and stars on record
// for its report.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/bot/ShotForecast.h"

class BlockObject;
class BulletsGun;

namespace gapshot::bot {

class AutoPlayer {
  public:
    struct Counters {
        int revives = 0;  // videos asked for on the revive panel
        int reviveOffers = 0;
        int wrecks = 0;     // revive offers that came with time left on the clock
        int shotsHeld = 0;  // frames the finger was held back for a guard
        int taps = 0;       // hold-free: taps that switched the cannon on or off
    };

    // Before each engine tick; `dt` is the frame about to run.
    void BeforeFrame(float dt);
    // Lifts the finger and forgets what it saw (a new level).
    void Reset();

    const Counters& counters() const { return counters_; }
    // Gives up at the next revive offer instead of asking for a video.
    void setGiveUp(bool giveUp) { giveUp_ = giveUp; }

    // Minimum clearance, in world units, the bot wants between a shot and a guard block.
    static constexpr float kMargin = 0.3f;

  private:
    struct RingMotion {
        float angle = 0;
        float omega = 0;
        float omegaMax = 0;
        bool seen = false;
    };

    bool HandleOverlays();
    void PlayBattle(float dt);
    bool ShotClear(float dt);
    RingView ObserveRing(BlockObject& ring, float dt);
    void Finger(bool down);
    // Hold-free: a tap when the cannon's firing is not `firing`; the finger never stays down.
    void TapTo(const BulletsGun& gun, bool firing);
    bool ClickOnce(const std::string& path, float cooldown);

    Counters counters_;
    bool fingerDown_ = false;
    bool tapping_ = false;
    bool reviveShown_ = false;
    bool giveUp_ = false;
    float clickCooldown_ = 0;
    std::unordered_map<uint64_t, RingMotion> rings_;
};

}  // namespace gapshot::bot

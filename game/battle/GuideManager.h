#pragma once
// The tutorial: the first four levels each teach one thing once (starting a battle, upgrading
// the cannon, getting a weapon in the shop, firing the laser). The manager decides when a guide
// may start, which step shows and when it ends; the overlay (GameGuide) shows the step.
// A guide counts as done from the moment it starts: the player's guideStep is saved then.
#include <map>

#include "engine/core/Object.h"

class GameGuide;

class GuideManager {
  public:
    // Reset with the engine.
    static GuideManager& Instance();

    int guideId = 0;     // the guide in progress, 0 when none
    int guideState = 0;  // its step, from 1
    engine::Ref<GameGuide> guideUI;
    // Steps per guide.
    std::map<int, int> guides{{1, 1}, {2, 1}, {3, 2}, {4, 1}};

    void GuideStart(int id);
    void GuideNext();
    void GuideDone();
    int getGuideId() const { return guideId; }
    int getGuideState() const { return guideState; }
    bool CheckGuideDone(int gid) const;
    // Guide n starts only on level n while it is the player's furthest, and only once.
    bool CheckCouldGuideStart(int gid) const;

    // ---- the moments the battle and the home screen hand over
    // The home screen shows: the first of guides 1-3 that may start, starts.
    void StartHomeGuide();
    // The battle starts: guide 1 has been followed. A home-screen guide the player walked past
    // (2 or 3) ends too: its overlay must not ride along into the battle.
    void OnBattleStart();
    // The laser is ready: on the laser level the rings turn into line and the clock stops.
    void OnLaserReady();
    // The laser button is pressed: false while the rings are still turning into line.
    bool LaserMayFire() const;
    // The laser went off: the rings and the clock run again and the guide ends.
    void OnLaserFired();
    bool LaserGuideInProgress() const { return guideId == kLaserGuide; }

    static constexpr int kLaserGuide = 4;
};

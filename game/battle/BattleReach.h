#pragma once
// How the panels and the battle's pieces reach the level run: the battle manager of the scene,
// its cannon and the view it reports to. Every piece may be missing (a panel tried on its own, a
// scene still loading), so each call here skips what is not there.
class BattleView;
class BulletsGun;
class GameAllManager;

class BattleReach {
  public:
    // The scene's battle manager (or the one installed with Use), never created here.
    static GameAllManager* Manager();
    // The manager's interface (its uiManager).
    static BattleView* View();
    static BulletsGun* Cannon();

    // The cannon is live in a battle (false without a cannon); a panel's pause keeps it live.
    static bool CannonFiring();
    // Live and not held by a panel: the time a chest buff counts.
    static bool CannonShooting();
    // The battle manager's last known readiness of a rewarded video; without a manager, the
    // advertising manager's own answer.
    static bool VideoReady();
    // A modal panel holds the cannon and the tower clock while it is open.
    static void PauseBattle();
    static void ResumeBattle();

    // Puts a manager in place of the scene's (a panel tried outside the game scene, as tests
    // do); null goes back to the scene's. Undone by the engine reset.
    static void Use(GameAllManager* manager);
};

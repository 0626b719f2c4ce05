#pragma once
// One guard ring of a tower slot: blocks at up to 20 positions around the tower's axis, grown in
// when built and turned by the ring's speed pattern (RotateCtrl).
#include <memory>

#include "engine/routine/Routine.h"
#include "game/battle/OBTYPE.h"
#include "game/battle/RotateCtrl.h"
#include "game/data/config/SoldierConfig.h"

class BlockObject : public engine::ComponentOf<BlockObject, ObjectDataBase> {
  public:
    // Position numbers run 1..20, this far apart around the ring.
    static constexpr float kDegreesPerPosition = 18.0f;
    static constexpr float kBulletTimeSeconds = 5.0f;
    static constexpr float kBulletTimeFactor = 0.5f;

    float radius = 2;
    std::shared_ptr<const Script::Data::Config::AiConfig> aiConfig;
    std::shared_ptr<RotateCtrl> rotateHandle;
    bool initing = false;
    float speedExt = 1;
    int BlockType = 0;

    void Update() override;
    void OnDisable() override;

    bool CreateBlock(const Script::Data::Config::SoldierConfig* blockConf);
    void Reset();
    void StartBulletTime();
    // The ring as it stands when built, grown in and at rest: the start of a battle. An empty
    // ring is left as it is.
    void RestartTurn();
    // Whether the ring holds blocks (is built for the tower in its slot).
    bool HasBlocks() const;
    bool isStopRotate() const;

    // The laser tutorial's hold on a ring turning at `yAngle` degrees: while the tutorial waits
    // (`stopRotateBlocks` 1) the ring turns on until it enters the stopping window, which marks
    // it stopped (2); once stopped it stands still.
    static bool HoldForLaserGuide(int& stopRotateBlocks, float yAngle);

  private:
    static bool LaserGuideInProgress();
    engine::Routine BulletTime();
};

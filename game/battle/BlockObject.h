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
    float radius = 2;
    std::shared_ptr<const Script::Data::Config::AiConfig> aiConfig;
    std::shared_ptr<RotateCtrl> rotateHandle;
    bool initing = false;
    float speedExt = 1;
    int BlockType = 0;

    void Update() override;

    bool CreateBlock(const Script::Data::Config::SoldierConfig* blockConf);
    void Reset();
    void StartBulletTime();
    bool isStopRotate() const;
};

#pragma once
// A parsed rotation behaviour: the "Ai" row with its two number pairs read out.
#include <cstdint>
#include <string>
#include "engine/core/Random.h"

#include "engine/db/Status.h"
#include "game/data/config/Ai.h"

namespace Script::Data::Config {

class AiConfig {
  public:
    // Fails (naming the column and the text) when a pair is not two whole numbers.
    static engine::db::Result<AiConfig> FromRow(const Ai& row);

    int ID() const { return row.ID; }
    int MaxSpeed() const { return row.MaxSpeed; }
    int SpeedAcceleration() const { return row.SpeedAcceleration; }
    int IsBack() const { return row.isBack; }
    int32_t MaxSpeedDurationMin() const { return maxSpeedDurationMin; }
    int32_t MaxSpeedDurationMax() const { return maxSpeedDurationMax; }

    // A hold length in seconds: whole milliseconds from min (inclusive) to max (exclusive),
    // drawn from `random` (the shared source when none is given).
    float RandomSpeedDurationMillSeconds() const;
    float RandomSpeedDurationMillSeconds(engine::RandomStream& random) const;
    // Whether a ring that came to a stop turns back: half of the times when IsBack is set.
    bool NeedBack() const;
    bool NeedBack(engine::RandomStream& random) const;

    Ai row;
    int32_t maxSpeedDurationMin = 0;
    int32_t maxSpeedDurationMax = 0;
    int32_t staticTimeMin = 0;
    int32_t staticTimeMax = 0;
};

}  // namespace Script::Data::Config

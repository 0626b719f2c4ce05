// The table declarations of the configuration records: names and column order as stored.
#include "game/data/config/Ai.h"
#include "game/data/config/BasicData.h"
#include "game/data/config/Tower.h"
#include "game/data/config/TowerModelBroken.h"
#include "game/data/config/UpgradeConsumption.h"

namespace Script::Data::Config {

using engine::db::Table;

// The only table here declared without a Key: ID is an ordinary column. MaxSpeedDuration and
// Static stay as raw "min,max" text at this level; AiConfig::FromRow splits them and rejects a
// malformed pair.
const Table<Ai>& Ai::DbTable() {
    static const Table<Ai> t = Table<Ai>("Ai")
                                   .Column("ID", &Ai::ID)
                                   .Column("MaxSpeed", &Ai::MaxSpeed)
                                   .Column("SpeedAcceleration", &Ai::SpeedAcceleration)
                                   .Column("MaxSpeedDuration", &Ai::MaxSpeedDuration)
                                   .Column("isBack", &Ai::isBack)
                                   .Column("Static", &Ai::Static);
    // As in each of these methods, the static is built once on the first call and later calls
    // return the same object, so the reference stays valid for the rest of the program.
    return t;
}

// The strings must match the columns of the packaged configuration database, including their case
// style, which differs between these tables. The type2 group has an Ai column and the type3 group
// has none, so the two are not interchangeable when columns are added or copied. star2Time and
// star3Time feed the sums in LevelRules::StarsForTime, and needTime is the allowance used before
// the endless levels; pairing a name with the wrong member would still compile, as long as the
// types fit, and quietly change the scoring.
const Table<Tower>& Tower::DbTable() {
    static const Table<Tower> t = Table<Tower>("tower")
                                      .Key("id", &Tower::id)
                                      .Column("chapter", &Tower::chapter)
                                      .Column("soldiers", &Tower::soldiers)
                                      .Column("typeAi", &Tower::typeAi)
                                      .Column("floorCounts", &Tower::floorCounts)
                                      .Column("floorHp", &Tower::floorHp)
                                      .Column("needTime", &Tower::needTime)
                                      .Column("type2Model", &Tower::type2Model)
                                      .Column("type2Pos", &Tower::type2Pos)
                                      .Column("type2Ai", &Tower::type2Ai)
                                      .Column("type2Speed", &Tower::type2Speed)
                                      .Column("type3Model", &Tower::type3Model)
                                      .Column("type3Pos", &Tower::type3Pos)
                                      .Column("type3Speed", &Tower::type3Speed)
                                      .Column("star2Time", &Tower::star2Time)
                                      .Column("star3Time", &Tower::star3Time);
    return t;
}

// Every stored field of BasicData is listed, in the order the struct declares them. Most are plain
// ints, so two swapped member pointers would go unnoticed by the compiler; baseAttack and
// coefficient in particular feed AttackAt, where 10 and 3 at level 4 give 10 + 3 * 3 = 19. The
// name, baseTxt and skillTxt1 columns hold text keys, not text for display.
const Table<BasicData>& BasicData::DbTable() {
    static const Table<BasicData> t = Table<BasicData>("BasicData")
                                          .Key("id", &BasicData::id)
                                          .Column("name", &BasicData::name)
                                          .Column("itemType", &BasicData::itemType)
                                          .Column("baseAttack", &BasicData::baseAttack)
                                          .Column("coefficient", &BasicData::coefficient)
                                          .Column("stageUnlock", &BasicData::stageUnlock)
                                          .Column("videoUnlock", &BasicData::videoUnlock)
                                          .Column("starUnlock", &BasicData::starUnlock)
                                          .Column("mode", &BasicData::mode)
                                          .Column("shopModel", &BasicData::shopModel)
                                          .Column("icon", &BasicData::icon)
                                          .Column("bullet", &BasicData::bullet)
                                          .Column("skillIcon", &BasicData::skillIcon)
                                          .Column("skillEffect", &BasicData::skillEffect)
                                          .Column("baseTxt", &BasicData::baseTxt)
                                          .Column("needEnergy", &BasicData::needEnergy)
                                          .Column("skillTxt1", &BasicData::skillTxt1);
    return t;
}

// Keyed by Model, so a lookup starts from a model number and yields its two ModelBroken values
// together.
const Table<TowerModelBroken>& TowerModelBroken::DbTable() {
    static const Table<TowerModelBroken> t =
        Table<TowerModelBroken>("TowerModelBroken")
            .Key("Model", &TowerModelBroken::Model)
            .Column("ModelBroken1", &TowerModelBroken::ModelBroken1)
            .Column("ModelBroken2", &TowerModelBroken::ModelBroken2);
    return t;
}

// One row carries the prices of all three weapon types side by side. UpgradePrice::Diamonds picks
// the gun column for item type 1, UAV1 for type 2 and UAV2 for type 3, so the number in a column
// name is one less than the item type it serves.
const Table<UpgradeConsumption>& UpgradeConsumption::DbTable() {
    static const Table<UpgradeConsumption> t =
        Table<UpgradeConsumption>("UpgradeConsumption")
            .Key("ID", &UpgradeConsumption::ID)
            .Column("GunUpgradeConsumption", &UpgradeConsumption::GunUpgradeConsumption)
            .Column("UAV1UpgradeConsumption", &UpgradeConsumption::UAV1UpgradeConsumption)
            .Column("UAV2UpgradeConsumption", &UpgradeConsumption::UAV2UpgradeConsumption);
    return t;
}

}  // namespace Script::Data::Config

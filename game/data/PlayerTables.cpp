// The table declarations of the player records: names and column order as stored.
#include "game/data/User.h"
#include "game/data/UserItem.h"
#include "game/data/UserLevelData.h"

namespace Script::Data {

using engine::db::Table;

// Each entry ties a stored column name to a member, so the strings are part of the file format.
// Spellings such as "diamaond" and "vedioCount" must stay, or profiles already on disk no longer
// match. A field added to User is not stored until it gets a line here.
const Table<User>& User::DbTable() {
    static const Table<User> t = Table<User>("user")
                                     .Key("uid", &User::uid)
                                     .Column("id", &User::id)
                                     .Column("chapter", &User::chapter)
                                     .Column("diamaond", &User::diamaond)
                                     .Column("adsCost", &User::adsCost)
                                     .Column("cannonLevel", &User::cannonLevel)
                                     .Column("soundOn", &User::soundOn)
                                     .Column("shakeOn", &User::shakeOn)
                                     .Column("gunNowId", &User::gunNowId)
                                     .Column("pet1NowId", &User::pet1NowId)
                                     .Column("pet2NowId", &User::pet2NowId)
                                     .Column("vedioCount", &User::vedioCount)
                                     .Column("pet1Count", &User::pet1Count)
                                     .Column("pet2Count", &User::pet2Count)
                                     .Column("gunLevels", &User::gunLevels)
                                     .Column("starsTotal", &User::starsTotal)
                                     .Column("starsNow", &User::starsNow)
                                     .Column("guideStep", &User::guideStep);
    // The declaration is built on the first call and lives until the program ends, so callers may
    // keep the reference.
    return t;
}

// The key is the item's id, giving one row per gun or drone. ProfileRules::CheckShape requires
// this table and "user" to be present together.
const Table<UserItem>& UserItem::DbTable() {
    static const Table<UserItem> t = Table<UserItem>("userItem")
                                         .Key("id", &UserItem::id)
                                         .Column("itemType", &UserItem::itemType)
                                         .Column("unlockStage", &UserItem::unlockStage)
                                         .Column("itemLevel", &UserItem::itemLevel);
    return t;
}

// Keyed by the level number, so a level has a single best result. Unlike the other two, this table
// may be absent from an existing profile; the levels are then rebuilt from the chapter.
const Table<UserLevelData>& UserLevelData::DbTable() {
    static const Table<UserLevelData> t = Table<UserLevelData>("userLevelData")
                                              .Key("level", &UserLevelData::level)
                                              .Column("minTime", &UserLevelData::minTime)
                                              .Column("stars", &UserLevelData::stars);
    return t;
}

}  // namespace Script::Data

#pragma once
// What a stored profile must be for the game to use it, checked when user.db is read and before
// anything is written to it. A profile that breaks a rule is unusable (ErrorKind::Malformed): the
// caller keeps the file aside and starts a new one rather than writing over it row by row.
#include <map>
#include <string>

#include "engine/db/Connection.h"
#include "game/data/User.h"
#include "game/data/UserItem.h"
#include "game/data/UserLevelData.h"

namespace Script::Data::ProfileRules {

// The furthest level and the highest item level the game counts to. Far beyond what anyone
// plays to, yet small enough that the level records up to it fit comfortably in memory.
inline constexpr int kMaxChapter = 100000;
inline constexpr int kMaxItemLevel = 100000;

// The player and item tables are there together or not at all (a new file), and rows of this
// game can be written into each of the three tables.
engine::db::Status CheckShape(engine::db::Connection& db);
// When no row has the player's uid: rows that are stored anyway (another uid, items, level
// results) belong to a profile the game cannot read, so none may be created over them.
engine::db::Status CheckNothingWithoutPlayer(engine::db::Connection& db);
// Every stored number within what the game can use.
engine::db::Status CheckRanges(const std::string& path, const User& user,
                               const std::map<int, UserItem>& items,
                               const std::map<int, UserLevelData>& levels);

// A count (diamonds, stars, videos) after adding `delta`: it stays within 0 to INT_MAX instead of
// overflowing.
int AddToCount(int count, long long delta);

}  // namespace Script::Data::ProfileRules

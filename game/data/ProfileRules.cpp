/*
 * Decides whether a stored profile can be used, reporting the first broken rule as a Malformed
 * status that names the file. The checks go from coarse to fine: tables present and writable, then
 * no stray rows when the player's row is missing, then the range of each loaded number. None of
 * them changes the profile; errors from the database itself are passed on with their own status,
 * so a failed read is not mistaken for a bad profile. AddToCount keeps later changes to counts
 * within the same bounds that CheckRanges accepts.
 */
#include "game/data/ProfileRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <string>

namespace Script::Data::ProfileRules {

using engine::db::ErrorKind;
using engine::db::Status;

namespace {

Status Unusable(const std::string& db, const std::string& why) {
    return Status::Fail(ErrorKind::Malformed, fmt::format("{}: {}", db, why));
}

// "" when `value` lies in [lo, hi], else what is wrong with it.
std::string OutOfRange(const char* what, long long value, long long lo, long long hi) {
    if (value >= lo && value <= hi) return {};
    return fmt::format("{} {} is outside {} to {}", what, value, lo, hi);
}

}  // namespace

// Both lookups are tested for failure before value() is read. Two absent tables are accepted as a
// new file; one without the other is not.
Status CheckShape(engine::db::Connection& db) {
    const auto user = db.HasTable<User>();
    const auto items = db.HasTable<UserItem>();
    for (const auto* r : {&user, &items})
        if (!r->ok()) return r->status();
    // The player row and the items go together; level records are rebuilt from the chapter
    // when their table is absent (a profile from before they were kept).
    if (user.value() != items.value())
        return Unusable(db.path(), std::string("the profile has no table ") +
                                       (user.value() ? "\"userItem\"" : "\"user\""));
    // All three checks run while the list is built, and the loop then returns the first failure in
    // the order user, items, levels.
    for (Status s : {db.CheckWritable<User>(), db.CheckWritable<UserItem>(),
                     db.CheckWritable<UserLevelData>()})
        if (!s.ok()) return s;
    return Status::Ok();
}

// Meant for a profile in which the player's uid was not found. A "user" row counted here therefore
// belongs to another uid and makes the profile unusable just as leftover items or levels do.
Status CheckNothingWithoutPlayer(engine::db::Connection& db) {
    const auto users = db.CountRows<User>();
    const auto items = db.CountRows<UserItem>();
    const auto levels = db.CountRows<UserLevelData>();
    for (const auto* r : {&users, &items, &levels})
        if (!r->ok()) return r->status();
    if (users.value() + items.value() + levels.value() == 0) return Status::Ok();
    return Unusable(db.path(),
                    fmt::format("no player row with uid 1, yet {} player rows, {} item rows and {} "
                                "level rows are stored",
                                users.value(), items.value(), levels.value()));
}

Status CheckRanges(const std::string& path, const User& user, const std::map<int, UserItem>& items,
                   const std::map<int, UserLevelData>& levels) {
    // Every player field is checked, but only the first complaint is kept, so the order of the
    // list decides which one is reported.
    std::string why;
    // A chapter of 0 or less is put right at start-up; only the upper bound matters here.
    for (std::string w : {OutOfRange("chapter", user.chapter, INT_MIN, kMaxChapter),
                          OutOfRange("diamonds", user.diamaond, 0, INT_MAX),
                          OutOfRange("stars", user.starsNow, 0, INT_MAX),
                          OutOfRange("stars earned", user.starsTotal, 0, INT_MAX),
                          OutOfRange("gun videos", user.vedioCount, 0, INT_MAX),
                          OutOfRange("drone videos", user.pet1Count, 0, INT_MAX),
                          OutOfRange("drone videos", user.pet2Count, 0, INT_MAX)})
        if (why.empty()) why = w;
    // The text continues the sentence OutOfRange began, for example "the player row's stars -1 is
    // outside 0 to 2147483647".
    if (!why.empty()) return Unusable(path, "the player row's " + why);
    for (const auto& [id, item] : items)
        if (auto w = OutOfRange("level", item.itemLevel, 0, kMaxItemLevel); !w.empty())
            return Unusable(path, fmt::format("item {}'s {}", id, w));
    // Stars are checked before the best time, so a record with both wrong is reported for its
    // stars. A best time of 0 is valid, as it marks a level not won.
    for (const auto& [level, record] : levels) {
        std::string w = OutOfRange("stars", record.stars, 0, 3);
        if (w.empty()) w = OutOfRange("best time", record.minTime, 0, INT_MAX);
        if (!w.empty()) return Unusable(path, fmt::format("level {}'s {}", level, w));
    }
    return Status::Ok();
}

// The delta is clamped before the addition, so even an extreme long long cannot overflow the sum.
// Twice INT_MAX is still more than enough to take a valid count to either end: 10 with -15 gives
// 0, and INT_MAX with 1 stays INT_MAX.
int AddToCount(int count, long long delta) {
    const long long sum =
        static_cast<long long>(count) + std::clamp<long long>(delta, -INT_MAX * 2LL, INT_MAX * 2LL);
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

}  // namespace Script::Data::ProfileRules

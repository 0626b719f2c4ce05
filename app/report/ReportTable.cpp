/*
 * Computes a level's time margins and turns the finished rows into CSV and a readable summary.
 * MakeRow needs the game's data loaded, because it looks up the towers and their allowances;
 * everything after it works on the rows alone. Flagged is the shared test for levels that deserve
 * attention, and BossesNotHarder compares boss rows with their neighbours by level number for
 * Summary.
 */
#include "app/report/ReportTable.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "game/data/DataManager.h"
#include "game/data/LevelRules.h"

namespace gapshot::report {
namespace {

using Script::Data::LevelRules;

// Searches by level number, so the rows need not be consecutive; null means that the level was not
// played.
const LevelRow* RowOf(const std::vector<LevelRow>& rows, int level) {
    for (const auto& row : rows)
        if (row.level == level) return &row;
    return nullptr;
}

std::string Percent(double fraction) { return fmt::format("{:.1f}", fraction * 100); }

}  // namespace

LevelRow MakeRow(const bot::LevelResult& result, const LevelSeen& seen) {
    auto& data = Script::Data::DataManager::Instance();
    LevelRow row{result, seen};
    row.boss = LevelRules::IsBoss(result.level);
    // Starts at the largest margin possible, so that the minimum below can only lower it. A level
    // without towers is set back to 0 after the loop.
    row.tightest = 1;
    const auto towers = data.GetTowerChaper(LevelRules::ChapterOfLevel(result.level));
    const int count = towers ? static_cast<int>(towers->size()) : 0;
    for (int i = 0; i < count; ++i) {
        const auto config = data.GetTowerConfig((*towers)[static_cast<size_t>(i)]);
        const double allowed =
            LevelRules::TowerAllowance(result.level, i, config ? config->needTime() : 0);
        // The watch's list ends at the last tower whose clock it saw run, so later towers count as
        // 0 seconds used.
        const double used = static_cast<size_t>(i) < seen.towerSeconds.size()
                                ? seen.towerSeconds[static_cast<size_t>(i)]
                                : 0.0;
        row.allowed += allowed;
        row.used += used;
        // A tower the bot never finished has no margin left at all.
        const bool finished = result.won || i + 1 < static_cast<int>(seen.towerSeconds.size());
        // 30 of 40 seconds used gives 0.25. On a lost level with two entries in the list, the
        // first tower counts as finished, the second does not.
        const double margin = allowed > 0 && finished ? 1 - used / allowed : 0;
        row.tightest = std::min(row.tightest, margin);
    }
    // Taken from the sums, not averaged over towers: 30 of 40 and 10 of 60 seconds give 1 - 40 /
    // 100 = 0.6, while tightest is 0.25. A lost level gets 0.
    row.margin = row.allowed > 0 && result.won ? 1 - row.used / row.allowed : 0;
    if (count == 0) row.tightest = 0;
    return row;
}

bool Flagged(const LevelRow& row) {
    // The comparison is strict, so a margin exactly at the limit is not flagged for it.
    return !row.won || row.revives > 0 || row.margin < kLeastMargin;
}

std::vector<int> BossesNotHarder(const std::vector<LevelRow>& rows) {
    std::vector<int> out;
    for (const auto& row : rows) {
        if (!row.boss) continue;
        const LevelRow* before = RowOf(rows, row.level - 1);
        const LevelRow* after = RowOf(rows, row.level + 1);
        // An unplayed neighbour does not count against the boss, but with neither played there is
        // nothing to compare and the boss is listed. Equal margins are not harder: 0.20 between
        // 0.30 and 0.20 is listed.
        const bool harder = (!before || row.margin < before->margin) &&
                            (!after || row.margin < after->margin) && (before || after);
        if (!harder) out.push_back(row.level);
    }
    return out;
}

std::string TableCsv(const std::vector<LevelRow>& rows) {
    std::string out =
        "level,boss,won,towers,used_s,allowed_s,margin_pct,tightest_tower_pct,wrecks,revives,"
        "diamonds_earned,diamonds_spent,tower_used_s\n";
    // Values must keep the header's order. Tower times are joined with spaces, so a varying number
    // of them still fills one column.
    for (const auto& r : rows)
        out += fmt::format("{},{},{},{},{:.1f},{:.0f},{},{},{},{},{},{},{:.1f}\n", r.level,
                           r.boss ? 1 : 0, r.won ? 1 : 0, r.towers, r.used, r.allowed,
                           Percent(r.margin), Percent(r.tightest), r.wrecks, r.revives, r.earned,
                           r.spent, fmt::join(r.towerSeconds, " "));
    return out;
}

std::string Summary(const std::vector<LevelRow>& rows) {
    std::vector<int> lost, revived, tight;
    for (const auto& r : rows) {
        if (!r.won) lost.push_back(r.level);
        if (r.revives > 0) revived.push_back(r.level);
        if (r.won && r.margin < kLeastMargin) tight.push_back(r.level);
    }
    std::vector<const LevelRow*> byMargin;
    for (const auto& r : rows)
        byMargin.push_back(&r);
    // Sorts pointers, which leaves the caller's rows in their own order. Levels with equal margins
    // may come out in either order.
    std::sort(byMargin.begin(), byMargin.end(),
              [](const LevelRow* a, const LevelRow* b) { return a->margin < b->margin; });
    std::vector<std::string> smallest;
    for (size_t i = 0; i < byMargin.size() && i < 10; ++i)
        smallest.push_back(
            fmt::format("{} ({}%)", byMargin[i]->level, Percent(byMargin[i]->margin)));
    const std::vector<int> bosses = BossesNotHarder(rows);
    auto list = [](const std::vector<int>& levels) {
        return levels.empty() ? std::string("none") : fmt::format("{}", fmt::join(levels, " "));
    };
    std::string out = fmt::format("levels played: {}\n", rows.size());
    out += fmt::format("lost: {}\n", list(lost));
    out += fmt::format("needed a revive: {}\n", list(revived));
    out += fmt::format("margin under {:.0f}%: {}\n", kLeastMargin * 100, list(tight));
    const auto bossCount =
        std::count_if(rows.begin(), rows.end(), [](const LevelRow& r) { return r.boss; });
    out += fmt::format("boss levels harder than both neighbours: {} of {}\n",
                       bossCount - static_cast<long>(bosses.size()), bossCount);
    out += fmt::format("bosses not harder than both neighbours: {}\n", list(bosses));
    out += fmt::format("smallest margins: {}\n", fmt::join(smallest, ", "));
    return out;
}

}  // namespace gapshot::report

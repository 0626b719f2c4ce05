#pragma once
// The level report's table: one row per level the bot played, the levels it flags, whether the
// boss levels stand out, and the files and summary written from it.
#include <string>
#include <vector>

#include "app/bot/LevelResult.h"
#include "app/report/LevelWatch.h"

namespace gapshot::report {

// A level is flagged when its margin is under this, or when the bot needed a revive.
inline constexpr double kLeastMargin = 0.10;

// The bot's result for the level and what the watch saw of it (each as it came), with what the
// level design's allowances make of them.
struct LevelRow : bot::LevelResult, LevelSeen {
    bool boss = false;
    double used = 0;      // seconds of tower clock the level took
    double allowed = 0;   // seconds the level's towers allow together
    double margin = 0;    // 1 - used / allowed
    double tightest = 0;  // the smallest margin of one tower of the level
};

// A row from the bot's result, what the watch saw and the level design's allowances.
LevelRow MakeRow(const bot::LevelResult& result, const LevelSeen& seen);

bool Flagged(const LevelRow& row);
// Boss levels whose margin is not below that of both neighbours that were played.
std::vector<int> BossesNotHarder(const std::vector<LevelRow>& rows);

// "level,boss,won,...": a header line and one line per row.
std::string TableCsv(const std::vector<LevelRow>& rows);
// The summary a person reads: counts, the flagged levels, the bosses, the smallest margins.
std::string Summary(const std::vector<LevelRow>& rows);

}  // namespace gapshot::report

#pragma once
// The level report's table: one row per level the bot played, the levels it flags, whether the
// boss levels stand out, and the files and summary written from it.
#include <string>
#include <vector>

#include "app/bot/AutoplayRun.h"
#include "app/report/LevelWatch.h"

namespace gapshot::report {

// A level is flagged when its margin is under this, or when the bot needed a revive.
inline constexpr double kLeastMargin = 0.10;

struct LevelRow {
    int level = 0;
    bool boss = false;
    bool won = false;
    int towers = 0;
    double used = 0;      // seconds of tower clock the level took
    double allowed = 0;   // seconds the level's towers allow together
    double margin = 0;    // 1 - used / allowed
    double tightest = 0;  // the smallest margin of one tower of the level
    int wrecks = 0;
    int revives = 0;
    int earned = 0;
    int spent = 0;
    std::vector<float> towerSeconds;  // the tower clock each tower took, in order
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

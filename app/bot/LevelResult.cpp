#include "app/bot/LevelResult.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/data/DataManager.h"
#include "game/replay/ReplayFile.h"

namespace gapshot::bot {

LevelResult ResultOf(const replay::Recording& battle) {
    const replay::Outcome& o = battle.outcome;
    LevelResult r;
    r.level = battle.level;
    r.won = o.won;
    r.towers = o.towers;
    r.time = o.time;
    r.revives = o.revives;
    r.wrecks = o.wrecks;
    r.gunLevel = battle.gun.level;
    // Without holding, a press is a tap that switches firing on or off; a held finger's presses
    // are no taps, nor is the home screen's tap that starts the battle (its first frame).
    if (battle.holdFree)
        r.taps = static_cast<int>(std::count_if(
            battle.inputs.begin(), battle.inputs.end(),
            [](const auto& in) { return in.command == BattleCommand::Press && in.frame > 0; }));
    return r;
}

void TakePlayerRecord(LevelResult& result) {
    auto& data = Script::Data::DataManager::Instance();
    if (const auto* record = data.GetUserLevelData(result.level)) result.stars = record->stars;
    result.diamonds = data.User().diamaond;
}

std::string ResultLine(const LevelResult& r) {
    const nlohmann::json line = {{"level", r.level},       {"won", r.won},
                                 {"towers", r.towers},     {"time", r.time},
                                 {"stars", r.stars},       {"revives", r.revives},
                                 {"wrecks", r.wrecks},     {"diamonds", r.diamonds},
                                 {"gunLevel", r.gunLevel}, {"taps", r.taps}};
    return line.dump();
}

void PrintResultLine(const LevelResult& result) {
    std::puts(ResultLine(result).c_str());
    std::fflush(stdout);
}

}  // namespace gapshot::bot

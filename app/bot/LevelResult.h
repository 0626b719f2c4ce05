#pragma once
// One level's result as the bot reports it: the line `--autoplay` prints per level, the line
// `--replay` ends with and the fields the level report builds its rows from. A field added here
// shows in all three once it is filled (from the battle's end in ResultOf, from the player
// record in TakePlayerRecord, or by the bot) and written in ResultLine.
#include <string>

namespace replay {
struct Recording;
}

namespace gapshot::bot {

struct LevelResult {
    int level = 0;
    bool won = false;
    int towers = 0;
    int time = 0;   // the level's time in whole seconds, as the finish panel shows it
    int stars = 0;  // the level's stars on record after the run
    int revives = 0;
    int wrecks = 0;
    int diamonds = 0;  // the player's diamonds after the level
    int gunLevel = 0;  // the equipped gun's level after the level (a replay: the battle's gun)
    int taps = 0;      // hold-free: the taps that switched the cannon on or off
};

// What a recorded battle says of its level: how it ended, and the level of the gun it was fought
// with. The player record's part is left for TakePlayerRecord.
LevelResult ResultOf(const replay::Recording& battle);

// The stars on record for the result's level and the player's diamonds, as they are now.
void TakePlayerRecord(LevelResult& result);

// The result as one line of compact JSON with its keys in order, no line break.
std::string ResultLine(const LevelResult& result);

// ResultLine on standard output, flushed, so a reader sees each level as it ends.
void PrintResultLine(const LevelResult& result);

}  // namespace gapshot::bot

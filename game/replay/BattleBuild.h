#pragma once
// The identity of the battle this program plays: a digest, made at build time, of the code and
// data a battle depends on. Two builds with the same identity play a recording the same way.
namespace replay {

const char* BattleBuildId();

}  // namespace replay

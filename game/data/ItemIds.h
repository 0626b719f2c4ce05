#pragma once
// The items the game names by id: the gun every player starts with and the first drone of each
// kind, which the early levels hand out.
namespace Script::Data::ItemIds {

inline constexpr int kStartingGun = 1;
inline constexpr int kArmedDrone = 7;
inline constexpr int kBombingDrone = 12;

}  // namespace Script::Data::ItemIds

#pragma once
// The chance of each outcome of a draw, counted over every value the draw can take. What a
// player is shown is then what the draw does, whatever rule maps a value to its outcome.
#include <functional>
#include <string>
#include <vector>

namespace Quorl_Framework {

class DrawOdds {
  public:
    // Percent of the values first..last (both included, each equally likely) whose outcome is
    // 0, 1, ... outcomes - 1. A value whose outcome is outside that range counts for none.
    static std::vector<double> Percentages(int first, int last, int outcomes,
                                           const std::function<int(int)>& outcomeOf);
    // A percentage as a player reads it: "25%", or "12.5%" when it is not whole.
    static std::string Text(double percent);
};

}  // namespace Quorl_Framework

#pragma once
// What a chest can hold and how often: the table the chest's draw walks and the odds the chest
// popup shows, so the two cannot tell different stories.
#include <optional>
#include <vector>

#include "game/data/BattleBuff.h"

class ChestPrizes {
  public:
    struct Prize {
        std::optional<BUFF_TYPE> buff;  // none: the diamond prize
        int percent = 0;
        const char* nameKey = "";  // language key of the prize's name
    };

    // A chest draws a whole number from kDrawFirst to kDrawLast, each as likely.
    static constexpr int kDrawFirst = 0;
    static constexpr int kDrawLast = 99;

    // One draw from the game's random source.
    static int Draw();

    // Double damage 40 %, shield piercing 50 %, diamonds 10 %, in draw order.
    static const std::vector<Prize>& Table();
    // The row a draw lands on: the first whose running sum of percentages is above the draw
    // (counted from kDrawFirst); the last row when the sum falls short.
    static int RowOfDraw(int draw);
    // The chance of each row, counted over every draw the chest can make.
    static std::vector<double> Odds();
};

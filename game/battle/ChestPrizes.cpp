/*
 * Prizes are picked by walking a running sum of the table's percentages, and the odds put that
 * same walk through DrawOdds, so a changed percentage reaches both.
 */
#include "game/battle/ChestPrizes.h"

#include "engine/core/Random.h"
#include "game/framework/DrawOdds.h"

// The + 1 keeps kDrawLast itself among the possible draws.
int ChestPrizes::Draw() { return engine::Random::Range(kDrawFirst, kDrawLast + 1); }

const std::vector<ChestPrizes::Prize>& ChestPrizes::Table() {
    static const std::vector<Prize> table = {
        {BUFF_TYPE::DoubleHit, 40, "double_damage"},
        {BUFF_TYPE::ThrothroughSheild, 50, "shield_through"},
        {std::nullopt, 10, "chest_diamonds"},
    };
    return table;
}

int ChestPrizes::RowOfDraw(int draw) {
    const auto& table = Table();
    int sum = kDrawFirst;
    for (size_t row = 0; row < table.size(); ++row) {
        sum += table[row].percent;
        // The sums run 40, 90, 100: 39 lands on row 0, 40 on row 1, 90 on row 2.
        if (draw < sum) return static_cast<int>(row);
    }
    return static_cast<int>(table.size()) - 1;
}

std::vector<double> ChestPrizes::Odds() {
    return Quorl_Framework::DrawOdds::Percentages(kDrawFirst, kDrawLast,
                                                  static_cast<int>(Table().size()), RowOfDraw);
}

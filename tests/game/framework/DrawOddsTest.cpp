// Odds counted over every value of a draw: shares by outcome, values that map to no outcome,
// and the percentage as a player reads it.
#include "game/framework/DrawOdds.h"

#include <gtest/gtest.h>

namespace {

using Quorl_Framework::DrawOdds;

TEST(DrawOdds, CountsEveryValueOfTheDrawOnce) {
    // 1..8: values 1-2 -> 0, 3-7 -> 1, 8 -> outside (ignored).
    const auto odds = DrawOdds::Percentages(1, 8, 2, [](int v) {
        return v <= 2 ? 0 : v <= 7 ? 1 : 5;
    });
    ASSERT_EQ(odds.size(), 2u);
    EXPECT_DOUBLE_EQ(odds[0], 25.0);
    EXPECT_DOUBLE_EQ(odds[1], 62.5);
    EXPECT_TRUE(DrawOdds::Percentages(5, 4, 3, [](int) { return 0; }) ==
                (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(DrawOdds::Percentages(1, 10, 0, [](int) { return 0; }).empty());
}

TEST(DrawOdds, TextIsWholeUnlessItIsNot) {
    EXPECT_EQ(DrawOdds::Text(25.0), "25%");
    EXPECT_EQ(DrawOdds::Text(24.99999), "25%");
    EXPECT_EQ(DrawOdds::Text(62.5), "62.5%");
    EXPECT_EQ(DrawOdds::Text(0.0), "0%");
}

}  // namespace

/*
 * Checks the easing curves through Evaluate: a table of single points pins the shape of each curve
 * within 1e-5, and a second test demands exact values at both ends, where a tween must land
 * without rounding error.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, CurveValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

// The points can be worked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and Unset must give
// the same. The back eases leave the range 0 to 1, so results below 0 or above 1 are right for
// them.
INSTANTIATE_TEST_SUITE_P(
    Points, EaseTest,
    ::testing::Values(
        EaseCase{Ease::Unset, 0.5f, 0.75f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuart, 0.5f, 0.0625f},
        EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InOutQuart, 0.75f, 0.96875f},
        EaseCase{Ease::InSine, 0.5f, 0.29289322f}, EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
        EaseCase{Ease::InOutSine, 0.25f, 0.14644661f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.25f, -0.0996818f},
        EaseCase{Ease::InOutBack, 0.75f, 1.0996818f}));

TEST(EaseEnds, EveryEaseIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    // Walks the enum by number, so it covers what lies between Unset and InOutBack; an ease added
    // after InOutBack needs the bound moved. Progress past the end, 1.5 here, has to be held at 1.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.5f), 1.0f) << e;
    }
}

}  // namespace

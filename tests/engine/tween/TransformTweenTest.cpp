/*
 * Runs tweens on real transforms and samples them frame by frame. The rotation cases compare the
 * path as well as the end, because modes that arrive at the same angle can travel there
 * differently. The shake and punch cases cannot predict single positions, so they check bounds, a
 * minimum of movement and an exact return to the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Rotations compared by what they do to two axes: Euler angles read back are ambiguous.
void ExpectSameRotation(const Quat& a, const Quat& b, const char* label, float at) {
    // One axis would not do, since a turn about that axis leaves it in place; two perpendicular
    // ones settle the rotation. A quaternion and its negative also count as equal this way.
    for (const Vec3& axis : {kVecRight, kVecUp}) {
        const Vec3 va = a * axis, vb = b * axis;
        EXPECT_NEAR(glm::length(va - vb), 0.0f, 1e-4f) << label << " at " << at;
    }
}

class TransformTweenTest : public test::EngineTest {
  protected:
    void SetUp() override { t = GameObject::Create("thing")->transform(); }
    Transform* t = nullptr;
};

struct RotateCase {
    const char* label;
    RotateMode mode;
    float startZ;
    float endZ;
    float quarterZ;  // where it stands a quarter and half of the way through, linear ease
    float halfZ;
};

// TransformTweenTest supplies the gtest base, so the parameter comes from the interface class
// alone.
class RotateModeTest : public TransformTweenTest,
                       public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateModeTest, RotationFollowsItsMode) {
    const RotateCase& c = GetParam();
    t->setLocalEulerAngles({0, 0, c.startZ});
    TweenLocalRotate(t, {0, 0, c.endZ}, 1.0f, c.mode).SetEase(Ease::Linear);
    h.Step(1, 0.25f);
    ExpectSameRotation(t->localRotation(), Euler(0, 0, c.quarterZ), c.label, 0.25f);
    h.Step(1, 0.25f);
    ExpectSameRotation(t->localRotation(), Euler(0, 0, c.halfZ), c.label, 0.5f);
    h.Step(2, 0.25f);
    // The end is compared exactly, without the tolerance used on the way. LocalAxisAdd lands on
    // the start rotation multiplied by the added one; the other modes land on the requested
    // angles, whatever route they took.
    const Quat end = c.mode == RotateMode::LocalAxisAdd
                         ? Euler(0, 0, c.startZ) * Euler(0, 0, c.endZ)
                         : Euler(0, 0, c.endZ);
    EXPECT_EQ(t->localRotation(), end) << c.label;
}

// From 0 to 270, FastBeyond360 travels the full 270 and stands at 67.5 after a quarter, while Fast
// goes back 90 degrees and stands at -22.5. LocalAxisAdd counts from the start angle: 30 + 360 / 4
// = 120.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotateModeTest,
    ::testing::Values(
        RotateCase{"whole turns spin twice", RotateMode::FastBeyond360, 0, 720, 180, 360},
        RotateCase{"whole turns the long way", RotateMode::FastBeyond360, 0, 270, 67.5f, 135},
        RotateCase{"shortest way", RotateMode::Fast, 0, 270, -22.5f, -45},
        RotateCase{"shortest way of whole turns stands still", RotateMode::Fast, 0, 720, 0, 0},
        RotateCase{"added about the local axis", RotateMode::LocalAxisAdd, 30, 360, 120, 210}));

TEST_F(TransformTweenTest, WorldRotationIsTweenedUnderARotatedParent) {
    Transform* parent = GameObject::Create("parent")->transform();
    // With the parent turned, local and world rotation differ, so a tween that wrote the world
    // angles as local ones would fail here.
    parent->setLocalEulerAngles({0, 90, 0});
    t->SetParent(parent);
    TweenRotate(t, {0, 0, 90}, 0.5f);
    h.Step(2, 0.25f);
    ExpectSameRotation(t->rotation(), Euler(0, 0, 90), "world", 0.5f);
}

TEST_F(TransformTweenTest, AxisShortcutsMoveOneCoordinate) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->setLocalPosition({10, 0, 0});
    t->SetParent(parent);
    t->setLocalPosition({1, 2, 3});
    // Two tweens write the same transform in the same frames. Each must leave the other
    // coordinates as it finds them, or one would undo the other's progress and y would not stay at
    // 2.
    TweenMoveX(t, 4.0f, 0.5f);  // world x: local x becomes -6
    TweenLocalMoveZ(t, -1.0f, 0.5f);
    h.Step(2, 0.25f);
    EXPECT_EQ(t->localPosition(), Vec3(-6, 2, -1));
}

std::vector<Vec3> RunShake(Transform* t, float duration, const Vec3& strength, int vibrato,
                           float randomness, bool fadeOut, test::Harness& h) {
    TweenShakePosition(t, duration, strength, vibrato, randomness, false, fadeOut);
    std::vector<Vec3> path;
    // The 120 default frames last two seconds, longer than the shakes run here, so the tail of the
    // path shows the settled position. Entry i is the position after frame i + 1.
    for (int i = 0; i < 120; ++i) {
        h.Step();
        path.push_back(t->localPosition());
    }
    return path;
}

TEST_F(TransformTweenTest, ShakeStaysWithinStrengthAndReturnsExactlyToItsStart) {
    const Vec3 start(1, 2, 3), strength(0.3f, 0.2f, 0.1f);
    for (bool fadeOut : {true, false}) {
        t->setLocalPosition(start);
        const auto path = RunShake(t, 0.5f, strength, 10, 45.0f, fadeOut, h);
        Vec3 reach(0);
        for (const Vec3& p : path)
            for (int a = 0; a < 3; ++a) {
                const float off = std::fabs(p[a] - start[a]);
                // Strength limits each axis separately. The lower bound after the loop is needed
                // too, as a shake that never moved would pass this check.
                EXPECT_LE(off, strength[a] + 1e-5f) << "axis " << a;
                reach[a] = std::max(reach[a], off);
            }
        for (int a = 0; a < 3; ++a)
            EXPECT_GT(reach[a], 0.2f * strength[a]) << "axis " << a << " barely moved";
        EXPECT_EQ(path.back(), start);
        EXPECT_EQ(path[29], start);  // the half second ends with the 30th frame
    }
}

TEST_F(TransformTweenTest, FadingShakeDiesDown) {
    auto peak = [](const std::vector<Vec3>& path, size_t from, size_t to) {
        float m = 0;
        for (size_t i = from; i < to; ++i)
            m = std::max(m, glm::length(path[i] - Vec3(0)));
        return m;
    };
    // The thing starts at the origin, so the length of a position is its offset. Frames 45 to 59
    // are the last quarter of the one-second shake, compared with its first third.
    const auto fading = RunShake(t, 1.0f, Vec3(1), 10, 90.0f, true, h);
    EXPECT_LT(peak(fading, 45, 60), 0.5f * peak(fading, 0, 20));
}

TEST_F(TransformTweenTest, ShakeIsReproducibleFromTheRandomSeed) {
    // The paths can be compared directly because each shake puts the transform back exactly where
    // the next one starts. Setting the seed again must repeat the same draws.
    Random::InitState(99);
    const auto first = RunShake(t, 0.5f, Vec3(1), 10, 90.0f, true, h);
    Random::InitState(99);
    const auto again = RunShake(t, 0.5f, Vec3(1), 10, 90.0f, true, h);
    Random::InitState(100);
    const auto other = RunShake(t, 0.5f, Vec3(1), 10, 90.0f, true, h);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(TransformTweenTest, PunchSwingsBothWaysAndSettlesOnTheStartScale) {
    // The punch lasts 30 of the 40 frames, so the last check sees the scale at rest. Both extremes
    // begin at the resting scale of 1, and the upper bound is 1 + 0.5.
    TweenPunchScale(t, Vec3(0.5f), 0.5f, 10, 1.0f);
    float most = 1, least = 1;
    for (int i = 0; i < 40; ++i) {
        h.Step();
        most = std::max(most, t->localScale().x);
        least = std::min(least, t->localScale().x);
    }
    EXPECT_GT(most, 1.2f);
    EXPECT_LT(least, 0.9f);
    EXPECT_LE(most, 1.5f + 1e-5f);
    EXPECT_EQ(t->localScale(), Vec3(1));
}

}  // namespace

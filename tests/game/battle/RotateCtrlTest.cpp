// The guard rings' speed pattern: speeding up, the hold at full speed, slowing to a stop and
// turning back, driven step by step on a bare transform.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/Harness.h"
#include "game/battle/RotateCtrl.h"
#include "tests/game/battle/TowerFixture.h"

namespace {

using towertest::Ai;

constexpr float kDt = 1.0f / 60.0f;

class RotateCtrlTest : public engine::test::EngineTest {
  protected:
    engine::Transform& Ring() { return *ring_->transform(); }
    // Steps until `done` holds; returns the seconds taken (or -1 after `limit` seconds).
    template <class F>
    float StepUntil(RotateCtrl& ctrl, F done, float limit = 60) {
        // The condition is tested after each step, so at least one step is made and its time is
        // part of the result. An answer of -1 can't be mistaken for a duration.
        for (float t = 0; t < limit; t += kDt) {
            ctrl.Rotate(Ring(), kDt);
            if (done()) return t + kDt;
        }
        return -1;
    }

  private:
    engine::GameObject* ring_ = engine::GameObject::Create("ring");
};

TEST_F(RotateCtrlTest, SpeedsUpHoldsAndSlowsToAStop) {
    // A top speed of 90 gained at 30 per second takes 3 seconds. The hold is given in
    // milliseconds, and the range 2000 to 2001 has to yield exactly 2 seconds.
    RotateCtrl ctrl(Ai(90, 30, 2000, 2001, 0));
    const float toFull = StepUntil(ctrl, [&] { return ctrl.speedLastTimeMax > 0; });
    EXPECT_NEAR(toFull, 3.0f, 2 * kDt);
    EXPECT_FLOAT_EQ(ctrl.speedLastTimeMax, 2.0f);

    float held = 0;
    while (ctrl.speedLastTimeMax > 0) {
        ctrl.Rotate(Ring(), kDt);
        // Checked again after the step, because the step that ends the hold is no longer bound to
        // full speed.
        if (ctrl.speedLastTimeMax > 0) {
            EXPECT_FLOAT_EQ(ctrl.angleSpeed, 90);
        }
        held += kDt;
    }
    EXPECT_NEAR(held, 2.0f, 2 * kDt);
    EXPECT_EQ(ctrl.speedStatus, -1);

    const float toStop = StepUntil(ctrl, [&] { return ctrl.speedStatus == 1; });
    EXPECT_NEAR(toStop, 3.0f, 2 * kDt);
    EXPECT_EQ(ctrl.direc, 1) << "never turns back without IsBack";
}

TEST_F(RotateCtrlTest, SpeedMayPassTheTopByOneStepBeforeTheHoldClampsIt) {
    RotateCtrl ctrl(Ai(90, 30, 1000, 1001, 0));
    const float dt = 0.4f;  // 12 degrees per second each step: 84, then 96
    // Seven steps give 84, still below 90. The eighth gives 96 and starts the hold of 1 second,
    // and the ninth, the first step inside the hold, brings the speed back to 90.
    for (int i = 0; i < 8; ++i)
        ctrl.Rotate(Ring(), dt);
    EXPECT_FLOAT_EQ(ctrl.angleSpeed, 96);
    EXPECT_FLOAT_EQ(ctrl.speedLastTimeMax, 1.0f);
    ctrl.Rotate(Ring(), dt);
    EXPECT_FLOAT_EQ(ctrl.angleSpeed, 90);
}

TEST_F(RotateCtrlTest, TurnsBackAboutHalfOfTheTimesWhenAllowed) {
    struct Case {
        int isBack;
        int minTurns, maxTurns;
    };
    for (const Case c : {Case{1, 35, 65}, Case{0, 0, 0}}) {
        // The fixed seed makes the number of turns repeatable. For 100 even draws 50 turns are
        // expected with a standard deviation of 5, so 35 to 65 leaves three deviations on either
        // side.
        engine::Random::InitState(1234);
        RotateCtrl ctrl(Ai(90, 90, 100, 101, c.isBack));
        int stops = 0, turns = 0;
        while (stops < 100) {
            // Direction and status are read before the step, since one Rotate() call can change
            // both. A status going from -1 to 1 marks a stop.
            const int before = ctrl.direc;
            const int status = ctrl.speedStatus;
            ctrl.Rotate(Ring(), kDt);
            if (status == -1 && ctrl.speedStatus == 1) {
                ++stops;
                if (ctrl.direc != before) ++turns;
            }
        }
        EXPECT_GE(turns, c.minTurns) << "IsBack " << c.isBack;
        EXPECT_LE(turns, c.maxTurns) << "IsBack " << c.isBack;
    }
}

TEST_F(RotateCtrlTest, TurnsByFactorTimesSpeedTimesStepInItsDirection) {
    RotateCtrl ctrl(Ai(90, 30, 2000, 2001, 0));
    Ring().setLocalEulerAngles({0, 100, 0});
    ctrl.angleSpeed = 40;
    ctrl.speedExt = 0.5f;
    ctrl.direc = -1;
    // The speed grows first, from 40 by 30 * 0.5 to 55, and the ring then turns by 0.5 * 55 * 0.5
    // = 13.75 degrees backwards, from 100 to 86.25.
    ctrl.Rotate(Ring(), 0.5f);  // speed 55 after the step
    EXPECT_NEAR(Ring().localEulerAngles().y, 100 - 0.5f * 55 * 0.5f, 1e-3f);
    EXPECT_NEAR(Ring().localEulerAngles().x, 0, 1e-4f);
    EXPECT_NEAR(Ring().localEulerAngles().z, 0, 1e-4f);
}

TEST_F(RotateCtrlTest, HoldOfNoLengthStillSlowsDown) {
    RotateCtrl ctrl(Ai(90, 30, 0, 0, 0));
    // With no hold time speedLastTimeMax can't signal full speed, so the speed itself is watched.
    // If the ring never slowed, the second wait would return -1 and fail the check.
    StepUntil(ctrl, [&] { return ctrl.angleSpeed >= 90; });
    const float toStop = StepUntil(ctrl, [&] { return ctrl.angleSpeed <= 0; });
    EXPECT_GT(toStop, 0) << "the ring slows to a stop instead of speeding up for ever";
}

}  // namespace

/*
 * Covers the life of a single tween: start value, easing, end value, loops, pause, restart,
 * completion and the different ways to stop it. Most cases animate a number on a gauge through
 * ValueTo, step the harness by known times and compare the value with one worked out by hand. The
 * rest check how tweens behave around destroyed targets, a stopped clock, and callbacks that kill,
 * create or throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// A component whose value tweens write; the setter reaches it through a raw pointer on purpose,
// so a tween that touched it after destruction would show under AddressSanitizer.
class Gauge : public ComponentOf<Gauge> {
  public:
    float value = 0;
    int count = 0;
    Color color = Color::White();
};

class TweenTest : public test::EngineTest {
  protected:
    void SetUp() override {
        go = GameObject::Create("cube");
        gauge = go->AddComponent<Gauge>();
    }
    TweenHandle ValueTo(float end, float duration) {
        // Copied to a local so that the lambdas hold the gauge itself and not the fixture, whose
        // member could later point elsewhere.
        Gauge* g = gauge;
        return Tweening::To(
            Ref<Object>(g), [g] { return g->value; }, [g](float v) { g->value = v; }, end,
            duration);
    }
    std::vector<std::string> events;
    GameObject* go = nullptr;
    Gauge* gauge = nullptr;
};

TEST_F(TweenTest, MoveTakesItsDurationAndEndsExactlyOnTheTarget) {
    const Vec3 end(1.1f, -2.3f, 7.7f);
    int completedAt = -1;
    TweenHandle t = TweenMove(go->transform(), end, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        completedAt = Time::frameCount();
    });
    // Half of the 60 default frames, so a linear x stands at 1.1 / 2 = 0.55.
    h.Step(30);
    EXPECT_NEAR(go->transform()->position().x, 0.55f, 1e-4f);
    // After 59 frames the tween must still be short of its end; the single step below is the one
    // that finishes it.
    h.Step(29);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NE(go->transform()->position(), end);
    h.Step();
    EXPECT_EQ(go->transform()->position(), end);
    // Frames count from 0, so the 60th has number 59.
    EXPECT_EQ(completedAt, 59);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweening::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    ValueTo(10.0f, 1.0f);
    // Fifteen steps of 1/30 make half a second. OutQuad gives 0.75 there, so the value is near
    // 7.5, where a linear ease would give 5.
    h.Step(15, 1.0f / 30.0f);
    EXPECT_NEAR(gauge->value, 10.0f * Evaluate(Ease::OutQuad, 0.5f), 1e-4f);
}

TEST_F(TweenTest, IntegerAndColourTweensStepThroughAndLandExactly) {
    Gauge* g = gauge;
    g->count = 3;
    g->color = Color(0.1f, 0.2f, 0.3f, 1.0f);
    Tweening::To(
        Ref<Object>(g), [g] { return g->count; }, [g](int v) { g->count = v; }, 250, 1.0f)
        .SetEase(Ease::Linear);
    const Color end(0.9f, 0.7f, 0.13f, 0.0f);
    Tweening::To(
        Ref<Object>(g), [g] { return g->color; }, [g](Color c) { g->color = c; }, end, 1.0f)
        .SetEase(Ease::Linear);
    h.Step(1, 0.25f);
    EXPECT_EQ(g->count, 65);  // 3 + 247 / 4 = 64.75, rounded
    // Alpha falls from 1 to 0, so a quarter of the way leaves 0.75.
    EXPECT_NEAR(g->color.a, 0.75f, 1e-5f);
    h.Step(3, 0.25f);
    EXPECT_EQ(g->count, 250);
    EXPECT_EQ(g->color, end);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenItStarts) {
    gauge->value = 1;
    ValueTo(3.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    h.Step(1, 0.25f);
    EXPECT_EQ(gauge->value, 1.0f);
    gauge->value = 2;  // moved while the tween waits
    // This step uses up the delay, and the start is read as 2. The next one is halfway from 2 to
    // 3, giving 2.5; a start read at creation would give 2.0.
    h.Step(1, 0.25f);
    h.Step(1, 0.25f);
    EXPECT_NEAR(gauge->value, 2.5f, 1e-5f);
    h.Step(1, 0.25f);
    EXPECT_EQ(gauge->value, 3.0f);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    go->transform()->setLocalPosition({3, 1, 0});
    TweenLocalMoveX(go->transform(), 2.0f, 0.5f).SetRelative();
    h.Step(1, 0.25f);
    // Keeps the x the tween has reached and changes y in mid-flight. The end is 3 + 2 = 5 in x,
    // and a tween that wrote back a remembered y would lose the 9.
    go->transform()->setLocalPosition({go->transform()->localPosition().x, 9, 0});
    h.Step(1, 0.25f);
    EXPECT_EQ(go->transform()->localPosition(), Vec3(5, 9, 0));  // y untouched by an x tween
}

struct LoopCase {
    const char* label;
    int loops;
    LoopType type;
    float sampleAt;
    float sampleValue;
    float endAt;  // infinite loops: never
    float endValue;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsReplayTheTween) {
    const LoopCase& c = GetParam();
    TweenHandle t = ValueTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    const float step = 0.25f;  // exact in binary, so the samples fall on exact times
    // Both times are multiples of the step, so the division is exact and the cast drops nothing:
    // 1.25 / 0.25 is 5 steps.
    h.Step(static_cast<int>(c.sampleAt / step), step);
    EXPECT_NEAR(gauge->value, c.sampleValue, 1e-5f) << c.label;
    // A negative end time marks an endless tween. Ten more seconds must not finish it, and its
    // total duration is infinite.
    if (c.endAt < 0) {
        h.Step(40, step);
        EXPECT_TRUE(t.IsActive()) << c.label;
        EXPECT_TRUE(std::isinf(t.Duration())) << c.label;
        return;
    }
    // Stops one step before the end, so that the final step alone is seen to finish the tween. For
    // the restart case this is 3 - 1 = 2 steps, up to 1.75 seconds.
    h.Step(static_cast<int>((c.endAt - c.sampleAt) / step) - 1, step);
    EXPECT_TRUE(t.IsActive()) << c.label;
    h.Step(1, step);
    EXPECT_FALSE(t.IsActive()) << c.label;
    EXPECT_EQ(gauge->value, c.endValue) << c.label;
}

// At 1.25 seconds the yoyo is on its way back, at 1 - 0.25 = 0.75. An even number of yoyo loops
// ends on the start value and an odd number on the end value. Incremental starts each loop where
// the last one ended, so 2.5 loops give 2.5.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"restart", 2, LoopType::Restart, 1.25f, 0.25f, 2.0f, 1.0f},
                      LoopCase{"yoyo", 2, LoopType::Yoyo, 1.25f, 0.75f, 2.0f, 0.0f},
                      LoopCase{"yoyo odd", 3, LoopType::Yoyo, 2.25f, 0.25f, 3.0f, 1.0f},
                      LoopCase{"incremental", 3, LoopType::Incremental, 2.5f, 2.5f, 3.0f, 3.0f},
                      LoopCase{"for ever", -1, LoopType::Restart, 10.25f, 0.25f, -1, 0}));

struct KillCase {
    bool complete;
    float value;
    std::vector<std::string> events;
};

// TweenTest is already a gtest fixture, so the parameter is added through the interface class.
class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, KillStopsWhereItIsOrCompletesFirst) {
    TweenHandle t = ValueTo(8.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { events.push_back("complete"); })
                        .OnKill([&] { events.push_back("kill"); });
    h.Step(1, 0.25f);
    // A quarter of the way to 8 the gauge holds 2, and a plain kill leaves it there. Completing
    // first writes 8 and runs the complete callback before the kill callback.
    t.Kill(GetParam().complete);
    EXPECT_EQ(gauge->value, GetParam().value);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_FALSE(t.IsActive());
    // Two more seconds, twice the tween's length, show that nothing writes the gauge after the
    // kill.
    h.Step(8, 0.25f);
    EXPECT_EQ(gauge->value, GetParam().value);
    t.Kill(true);  // a second kill through a stale handle does nothing
    EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Kills, TweenKillTest,
                         ::testing::Values(KillCase{false, 2.0f, {"kill"}},
                                           KillCase{true, 8.0f, {"complete", "kill"}}));

TEST_F(TweenTest, CompleteJumpsToTheEndUnlessItLoopsForEver) {
    TweenHandle once = ValueTo(4.0f, 1.0f).OnComplete([&] { events.push_back("once"); });
    h.Step();
    once.Complete();
    EXPECT_EQ(gauge->value, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"once"}));
    EXPECT_FALSE(once.IsActive());

    TweenHandle endless = ValueTo(9.0f, 1.0f).SetLoops(-1);
    h.Step();
    // An endless tween has no end to jump to, so the call leaves it running and the value short of
    // 9.
    endless.Complete();
    EXPECT_TRUE(endless.IsActive());
    EXPECT_LT(gauge->value, 9.0f);
}

TEST_F(TweenTest, PausePlayRestartAndQueries) {
    TweenHandle t = ValueTo(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3);
    // The duration counts all loops: 3 * 0.5 = 1.5 seconds.
    EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
    h.Step(1, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A full second passes while paused. Elapsed time must stay at 0.25, so playing on continues
    // from there and reaches 0.75 two steps later.
    h.Step(4, 0.25f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_NEAR(gauge->value, 0.5f, 1e-5f);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    h.Step(2, 0.25f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
    // The start value is written at once, before another frame runs.
    t.Restart();
    EXPECT_EQ(gauge->value, 0.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    // Five steps make 1.25 of the 1.5 seconds. The time before the restart must not count, or the
    // tween would already be over.
    h.Step(5, 0.25f);
    EXPECT_TRUE(t.IsActive());
    h.Step(1, 0.25f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TweenWithoutAutoKillStaysForARestart) {
    TweenHandle t = ValueTo(2.0f, 0.5f).SetAutoKill(false);
    h.Step(3, 0.25f);
    // A finished tween normally makes its handle inactive. Without auto kill it stays active but
    // no longer plays, which is what lets the restart below work.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(gauge->value, 2.0f);
    t.Restart();
    EXPECT_EQ(gauge->value, 0.0f);
    h.Step(2, 0.25f);
    EXPECT_EQ(gauge->value, 2.0f);
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsSilently) {
    for (bool immediate : {false, true}) {
        GameObject* victim = GameObject::Create("victim");
        Gauge* g = victim->AddComponent<Gauge>();
        int callbacks = 0;
        Tweening::To(
            Ref<Object>(g), [g] { return g->value; }, [g](float v) { g->value = v; }, 5.0f, 1.0f)
            .OnUpdate([&] { ++callbacks; })
            .OnComplete([&] { ++callbacks; })
            .OnKill([&] { ++callbacks; });
        // A second tween targets the transform of the same object, so the destruction has to stop
        // tweens of both targets.
        TweenMove(victim->transform(), Vec3(1, 2, 3), 1.0f).OnKill([&] { ++callbacks; });
        h.Step();
        // The first frame has already called OnUpdate, so counting starts afresh from the
        // destruction.
        callbacks = 0;
        if (immediate)
            DestroyImmediate(victim);
        else
            Destroy(victim);  // at the end of the next frame: one more update first
        h.Step(90);
        // The one callback is the update before the deferred destruction takes effect. Neither
        // completion nor kill is reported for a target that is gone.
        EXPECT_EQ(callbacks, immediate ? 0 : 1);
        EXPECT_EQ(Tweening::ActiveCount(), 0);
    }
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(TweenTest, IndependentUpdateRunsWhileTimeStandsStill) {
    // Scaled time stops, so the tween on real time finishes in its 30 frames while the ordinary
    // one never leaves 0.
    Time::setTimeScale(0);
    TweenHandle real = ValueTo(1.0f, 0.5f).SetUpdate(true);
    Gauge* other = go->AddComponent<Gauge>();
    Tweening::To(
        Ref<Object>(other), [other] { return other->value; },
        [other](float v) { other->value = v; }, 1.0f, 0.5f);
    h.Step(30);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(gauge->value, 1.0f);
    EXPECT_EQ(other->value, 0.0f);
}

TEST_F(TweenTest, KillByTargetKillsEveryTweenOfThatTargetOnly) {
    Gauge* other = GameObject::Create("other")->AddComponent<Gauge>();
    ValueTo(3.0f, 1.0f);
    TweenScale(go->transform(), 2.0f, 1.0f);
    TweenHandle b = Tweening::To(
        Ref<Object>(other), [other] { return other->value; },
        [other](float v) { other->value = v; }, 1.0f, 1.0f);
    h.Step();
    // The gauge and the transform are separate targets although they share an object, so each kill
    // finds one tween. The first completes its tween at 3; the second leaves the scale wherever it
    // was.
    EXPECT_EQ(Tweening::Kill(gauge, true), 1);
    EXPECT_EQ(gauge->value, 3.0f);
    EXPECT_EQ(Tweening::Kill(go->transform()), 1);
    EXPECT_LT(go->transform()->localScale().x, 2.0f);
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(Tweening::ActiveCount(), 1);
}

TEST_F(TweenTest, PauseByTargetAndKillById) {
    TweenHandle a = ValueTo(3.0f, 1.0f).SetId(7);
    // The calls by target return how many tweens they affected.
    EXPECT_EQ(Tweening::Pause(gauge), 1);
    h.Step(10);
    EXPECT_EQ(gauge->value, 0.0f);
    EXPECT_EQ(Tweening::Play(gauge), 1);
    h.Step();
    EXPECT_GT(gauge->value, 0.0f);
    EXPECT_EQ(Tweening::KillById(7), 1);
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillTweensAndStartNewOnes) {
    // Declared before it is assigned because the callback captures it by reference. The callback
    // first runs inside a step, when the handle has been stored, and then kills the very tween
    // that is being updated.
    TweenHandle self;
    self = ValueTo(1.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    TweenHandle chained;
    int chainedDoneAt = -1;
    Gauge* g = gauge;
    Tweening::To(
        Ref<Object>(g), [g] { return g->count; }, [g](int v) { g->count = v; }, 5, 0.5f)
        .OnComplete([&] {
            // Made inside the tween phase: it plays from the next frame.
            chained = Tweening::To(
                          Ref<Object>(g), [g] { return g->count; }, [g](int v) { g->count = v; },
                          10, 0.5f)
                          .OnComplete([&] { chainedDoneAt = Time::frameCount(); });
        });
    h.Step(2);
    EXPECT_FALSE(self.IsActive());
    h.Step(70);
    EXPECT_EQ(chainedDoneAt, 59);  // done at frame 29, then 30 frames of its own
    EXPECT_EQ(gauge->count, 10);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndStopsOnlyItsTween) {
    TweenHandle bad = ValueTo(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("no paint"); });
    TweenScale(go->transform(), 3.0f, 0.5f);
    // Forty frames outlast the half-second scale tween, which must reach its end although the
    // other tween threw in an earlier update.
    h.Step(40);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(go->transform()->localScale(), Vec3(3.0f));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "no paint"));
}

TEST_F(TweenTest, ResetKillsEveryTweenWithoutCallbacks) {
    int kills = 0;
    ValueTo(1.0f, 1.0f).OnKill([&] { ++kills; });
    TweenHandle kept = ValueTo(1.0f, 1.0f);
    // A reset drops the tweens without running their kill callbacks, and handles kept from before
    // simply report inactive.
    ResetAll();
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(Tweening::ActiveCount(), 0);
    EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweenTest, NullTransformIsAnErrorNotACrash) {
    // The error still returns a handle, and chaining a setting onto it must do no harm.
    TweenHandle t = TweenMove(nullptr, Vec3(1), 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "TweenMove"));
}

}  // namespace

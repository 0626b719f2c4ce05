/*
 * Builds sequences of tweens, intervals and callbacks, steps the harness through them and compares
 * the recorded events with the expected timeline. Named and Logger both write into the events list
 * through Note, which stamps each entry with the engine time, so order and moment can be checked
 * together. Other cases cover looping, killing, destroyed targets and who controls a tween once a
 * sequence holds it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class Gauge : public ComponentOf<Gauge> {
  public:
    float value = 0;
};

class SequenceTest : public test::EngineTest {
  protected:
    // A tween of its own gauge, logging "<name>" with the time when it completes.
    TweenHandle Named(const std::string& name, float duration) {
        // Each tween gets its own object and gauge, so a test can destroy or kill one target
        // without touching the others. Gauges are kept in the order of creation: gauges[0] belongs
        // to the first tween named.
        Gauge* g = GameObject::Create(name)->AddComponent<Gauge>();
        gauges.push_back(g);
        // The Ref ties the tween to its gauge, while the getter and setter use the raw pointer and
        // rely on the tween not calling them once the gauge is gone.
        return Tweening::To(
                   Ref<Object>(g), [g] { return g->value; }, [g](float v) { g->value = v; }, 1.0f,
                   duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { Note(name); });
    }
    std::function<void()> Logger(const std::string& name) {
        return [this, name] { Note(name); };
    }
    void Note(const std::string& name) { events.emplace_back(name, Time::time()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.first);
        return out;
    }
    // Append / Join / Insert / interval / callbacks, on times that are exact in binary.
    Sequence Timeline() {
        // A runs from 0 to 1 and B joins it at 0, ending at 0.5. The interval moves the end to
        // 1.5, where cb1.5 fires, and C fills 1.5 to 1.75. The two inserted entries use absolute
        // times, with D running from 0.125 to 0.25, and do not move the end, so cb-end still falls
        // at 1.75.
        Sequence s = Tweening::NewSequence();
        s.Append(Named("A", 1.0f))
            .Join(Named("B", 0.5f))
            .AppendInterval(0.5f)
            .AppendCallback(Logger("cb1.5"))
            .Append(Named("C", 0.25f))
            .InsertCallback(0.375f, Logger("cb0.375"))
            .Insert(0.125f, Named("D", 0.125f))
            .AppendCallback(Logger("cb-end"));
        s.OnComplete(Logger("sequence"));
        return s;
    }
    std::vector<std::pair<std::string, float>> events;
    std::vector<Gauge*> gauges;
};

TEST_F(SequenceTest, EventsHappenAtTheirTimesOnTheTimeline) {
    Sequence s = Timeline();
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    // A step of 1/64 is exact in binary and every event time is a multiple of it, so the times can
    // be compared for equality. The 200 steps cover 3.125 seconds, well past the end, which would
    // also reveal an event that fired twice.
    h.Step(200, 1.0f / 64.0f);
    const std::vector<std::pair<std::string, float>> expected = {
        {"D", 0.25f},    {"cb0.375", 0.375f}, {"B", 0.5f},       {"A", 1.0f},
        {"cb1.5", 1.5f}, {"C", 1.75f},        {"cb-end", 1.75f}, {"sequence", 1.75f}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
    for (Gauge* g : gauges)
        EXPECT_EQ(g->value, 1.0f);
}

TEST_F(SequenceTest, EventsInsideOneLongFrameStillHappenInTimeOrder) {
    Sequence s = Timeline();
    s.SetUpdate(true);  // real time is not clamped to the maximum frame time
    // One frame jumps over the whole 1.75 seconds. Only the names are compared, since every event
    // happens within the same frame.
    h.Step(1, 2.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"D", "cb0.375", "B", "A", "cb1.5", "C", "cb-end",
                                                 "sequence"}));
}

TEST_F(SequenceTest, CallbackAtTheStartRunsOnTheFirstFrame) {
    Sequence s = Tweening::NewSequence();
    // The interval keeps the sequence running after its callback at time zero, so the event cannot
    // come from the sequence ending.
    s.AppendCallback(Logger("start")).AppendInterval(1.0f);
    h.Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"start"}));
}

TEST_F(SequenceTest, TweensReadTheirStartWhenThePlayheadReachesThem) {
    Transform* t = GameObject::Create("mover")->transform();
    Sequence s = Tweening::NewSequence();
    // The first tween ends at 5 and the second adds 1 to what it finds, giving 6. Had the second
    // read its start when it was made, it would have ended at 1.
    s.Append(TweenLocalMoveX(t, 5.0f, 0.5f)).Append(TweenLocalMoveX(t, 1.0f, 0.5f).SetRelative());
    h.Step(4, 0.25f);
    EXPECT_EQ(t->localPosition().x, 6.0f);
}

TEST_F(SequenceTest, ChainedWholeTurnSpinsEndOnTheChosenAngle) {
    Transform* wheel = GameObject::Create("wheel")->transform();
    const float a = 135.0f;
    Sequence s = Tweening::NewSequence();
    // Each spin starts where the last one stopped, a whole number of turns from zero. The final
    // angle is 135 - 720 = -585 degrees, which is the same direction as 135.
    s.Append(TweenLocalRotate(wheel, {0, 0, -360}, 0.8f, RotateMode::FastBeyond360)
                 .SetEase(Ease::InCubic))
        .Append(TweenLocalRotate(wheel, {0, 0, -720}, 0.8f, RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear))
        .Append(TweenLocalRotate(wheel, {0, 0, a - 720}, 2.0f, RotateMode::FastBeyond360)
                    .SetEase(Ease::OutCubic));
    bool done = false;
    s.OnComplete([&] { done = true; });
    // The three spins take 0.8 + 0.8 + 2.0 = 3.6 seconds, inside the limit of 4.
    EXPECT_TRUE(h.StepUntil([&] { return done; }, 4.0f));
    const Vec3 r = wheel->localRotation() * kVecRight;
    const Vec3 e = Euler(0, 0, a) * kVecRight;
    EXPECT_NEAR(glm::length(r - e), 0.0f, 1e-4f);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweens) {
    TweenHandle a = Named("A", 1.0f);
    Sequence s = Tweening::NewSequence();
    s.Append(a).Append(Named("B", 1.0f));
    h.Step(1, 0.25f);
    // A is a quarter done and B has not begun, yet completing the sequence must finish both, in
    // timeline order, before they are killed.
    s.Kill(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(Tweening::ActiveCount(), 0);
}

TEST_F(SequenceTest, TweensInsideASequenceAreDrivenByItAlone) {
    TweenHandle a = Named("A", 1.0f);
    Sequence s = Tweening::NewSequence();
    s.Append(a);
    h.Step(1, 0.25f);
    // Calls through the handle of a nested tween must have no effect. If the pause took hold, A
    // would not finish after the remaining three quarter-second steps.
    a.Kill();
    a.Pause();
    a.Complete();
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(Tweening::ActiveCount(), 1);  // the sequence alone
    h.Step(3, 0.25f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
}

TEST_F(SequenceTest, StartedSequenceCannotChange) {
    Sequence s = Tweening::NewSequence();
    s.AppendInterval(1.0f);
    h.Step();
    // The first frame has fixed the timeline, so this callback is dropped with a warning. The 80
    // further frames run past the one-second interval to show that it never fires.
    s.AppendCallback(Logger("late"));
    h.Step(80);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "sequence cannot change"));
}

TEST_F(SequenceTest, TweenOfADestroyedTargetFallsSilentWhileTheSequencePlaysOn) {
    TweenHandle a = Named("A", 0.5f);
    Sequence s = Tweening::NewSequence();
    s.Append(a).Append(Named("B", 0.5f)).OnComplete(Logger("sequence"));
    h.Step(1, 0.25f);
    // A is halfway when its gauge goes away. Its completion is not logged, but its half second
    // stays on the timeline, so B still runs from 0.5 to 1.0 and the sequence completes.
    DestroyImmediate(gauges[0]->gameObject());
    h.Step(4, 0.25f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "sequence"}));
    EXPECT_FALSE(a.IsActive());
}

TEST_F(SequenceTest, SequenceOfADestroyedTargetStopsSilently) {
    GameObject* owner = GameObject::Create("owner");
    // The owner is the target of the sequence itself. Destroying it ends everything inside,
    // although A's own gauge is still alive, and not even the kill callback runs.
    Sequence s = Tweening::NewSequence(owner);
    s.Append(Named("A", 0.5f)).AppendCallback(Logger("cb"));
    s.OnComplete(Logger("sequence")).OnKill(Logger("kill"));
    h.Step(1, 0.25f);
    DestroyImmediate(owner);
    h.Step(4, 0.25f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Tweening::ActiveCount(), 0);
}

TEST_F(SequenceTest, TweeningKillOfATargetSilencesItsTweenInsideASequence) {
    TweenHandle a = Named("A", 0.5f);
    Sequence s = Tweening::NewSequence();
    s.Append(a).Append(Named("B", 0.5f));
    h.Step(1, 0.25f);
    // Unlike a kill through the nested handle, a kill by target does reach into the sequence and
    // counts the tween.
    EXPECT_EQ(Tweening::Kill(gauges[0]), 1);
    h.Step(4, 0.25f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
    // Frozen where the kill found it: 0.25 of 0.5 seconds on a linear ease.
    EXPECT_EQ(gauges[0]->value, 0.5f);
}

struct SequenceLoopCase {
    LoopType type;
    float atOneLoop;  // the tween's value when the first loop has just ended
    std::vector<std::string> events;
};

// SequenceTest already brings the gtest base class, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second testing::Test.
class SequenceLoopTest : public SequenceTest,
                         public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoopTest, LoopsReplayTheTimeline) {
    Sequence s = Tweening::NewSequence();
    s.Append(Named("A", 0.5f)).AppendCallback(Logger("cb"));
    s.SetLoops(3, GetParam().type).OnComplete(Logger("sequence"));
    h.Step(2, 0.25f);
    // Two quarter-second steps end exactly on the loop boundary. Restart has already gone back to
    // 0 for the next pass, while yoyo turns round at 1.
    EXPECT_EQ(gauges[0]->value, GetParam().atOneLoop);
    // Four more steps complete the three loops. The third yoyo pass runs forwards, so both loop
    // types finish at 1.
    h.Step(4, 0.25f);
    EXPECT_EQ(gauges[0]->value, 1.0f);
    EXPECT_EQ(Names(), GetParam().events);
    EXPECT_FALSE(s.IsActive());
}

// Restart plays the timeline forwards three times; yoyo goes forwards, back, forwards, and its
// events happen on the forward passes only.
INSTANTIATE_TEST_SUITE_P(
    Loops, SequenceLoopTest,
    ::testing::Values(
        SequenceLoopCase{LoopType::Restart, 0.0f, {"A", "cb", "A", "cb", "A", "cb", "sequence"}},
        SequenceLoopCase{LoopType::Yoyo, 1.0f, {"A", "cb", "A", "cb", "sequence"}}));

}  // namespace

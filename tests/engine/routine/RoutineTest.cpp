/*
 * Checks the life of routines: starting, the waits they can make, nesting, errors, and the ways
 * they are stopped. The routines write into a Trace through a pointer, recording events, the frame
 * they resumed in and how many guarded frames were destroyed. The tests start them on a Host
 * component, step the harness and compare the trace. A trace must therefore outlive its routine.
 * Frame numbers start at 0, and during a step frameCount is the number of the frame being run.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class Host : public ComponentOf<Host> {};

// Counts frame destruction: the guard lives in a routine's frame.
struct Guard {
    int* destroyed;
    explicit Guard(int* d) : destroyed(d) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    // This runs however the frame ends: by an exception, by reaching the end, or by being
    // destroyed while suspended at a wait.
    ~Guard() { ++*destroyed; }
};

struct Trace {
    std::vector<std::string> events;
    int destroyed = 0;
    int resumedAt = -1;  // frameCount when the routine went past its wait
};

Routine WaitSeconds(Trace* tr, float seconds, bool realtime) {
    tr->events.push_back("begin");
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    tr->resumedAt = Time::frameCount();
    tr->events.push_back("end");
}

// The loop has no exit, so the guard can fire only when the frame is destroyed from outside. There
// is one tick per resume, which lets the tests count resumes by the number of events.
Routine Forever(Trace* tr) {
    Guard g(&tr->destroyed);
    for (;;) {
        co_await NextFrame{};
        tr->events.push_back("tick");
    }
}

class RoutineTest : public test::EngineTest {
  protected:
    Host* NewHost(const std::string& name = "host", Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Host>();
    }
    // Steps until the trace records a resume; the number of frames it took, or -1.
    int FramesUntilResume(const Trace& tr, int maxFrames) {
        // The trace is looked at after each step, so the smallest answer is 1, even if the routine
        // had resumed before the call.
        for (int i = 1; i <= maxFrames; ++i) {
            h.Step();
            if (tr.resumedAt >= 0) return i;
        }
        return -1;
    }
    // Traces of routines still running at the end of a test: they outlive the test body, and
    // TearDown drops the routines while the traces still exist.
    Trace& NewTrace() { return extra_.emplace_back(); }
    void TearDown() override { ResetAll(); }

    Trace tr;

  private:
    // A deque keeps references to its elements valid while it grows. In a vector, a later NewTrace
    // could move the traces and leave running routines with dangling pointers.
    std::deque<Trace> extra_;
};

TEST_F(RoutineTest, BodyRunsInsideStartUntilItsFirstWait) {
    Host* host = NewHost();
    const RoutineHandle handle = host->StartCoroutine(WaitSeconds(&tr, 0.0f, false));
    EXPECT_EQ(tr.events, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(handle.isRunning());
    // Even a wait of zero seconds suspends the routine, so it takes a step to finish.
    h.Step();
    EXPECT_EQ(tr.events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(handle.isRunning());
}

struct TimingCase {
    const char* label;
    float seconds;
    bool realtime;
    float timeScale;
    int frames;  // at 60 fps until the routine resumes; -1: never
};

class RoutineTimingTest : public RoutineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTimingTest, ResumesOnTheFirstFrameThatReachesTheWait) {
    const TimingCase& c = GetParam();
    Time::setTimeScale(c.timeScale);
    NewHost()->StartCoroutine(WaitSeconds(&tr, c.seconds, c.realtime));
    // The limit of 400 frames lies well past the longest finite case of 120. The -1 returned when
    // it runs out is also what the never-resuming case expects.
    EXPECT_EQ(FramesUntilResume(tr, 400), c.frames) << c.label;
}

// A frame lasts 1/60 s, about 0.0167. A wait of 0.02 needs two frames; at half speed one second
// needs 1 / (0.5 / 60) = 120. Real-time waits ignore the scale, so 0.5 s at triple speed still
// takes 30. With time frozen a wait of zero resumes, since nothing is left to wait for. The counts
// are exact, so rounding in the summed frame times must not cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineTimingTest,
                         ::testing::Values(TimingCase{"zero", 0.0f, false, 1.0f, 1},
                                           TimingCase{"one frame", 1.0f / 60.0f, false, 1.0f, 1},
                                           TimingCase{"just over one frame", 0.02f, false, 1.0f, 2},
                                           TimingCase{"half second", 0.5f, false, 1.0f, 30},
                                           TimingCase{"one second", 1.0f, false, 1.0f, 60},
                                           TimingCase{"half speed", 1.0f, false, 0.5f, 120},
                                           TimingCase{"frozen", 1.0f, false, 0.0f, -1},
                                           TimingCase{"frozen zero", 0.0f, false, 0.0f, 1},
                                           TimingCase{"realtime frozen", 1.0f, true, 0.0f, 60},
                                           TimingCase{"realtime fast", 0.5f, true, 3.0f, 30}));

TEST_F(RoutineTest, FrameInWhichTheWaitBeganDoesNotCount) {
    struct Starter : ComponentOf<Starter> {
        Trace* tr = nullptr;
        bool started = false;
        void Update() override {
            if (started) return;
            started = true;
            tr->events.push_back("started@" + std::to_string(Time::frameCount()));
            StartCoroutine(WaitSeconds(tr, 0.05f, false));  // three frames at 60 fps
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    s->tr = &tr;
    h.Step(10);
    ASSERT_EQ(tr.events.front(), "started@0");
    // The wait begins during frame 0, so frames 1, 2 and 3 make up the 0.05 s. Counting frame 0 as
    // well would resume the routine in frame 2, as happens when a routine is started between
    // frames.
    EXPECT_EQ(tr.resumedAt, 3);
}

TEST_F(RoutineTest, MaximumFrameTimeClampsScaledWaitsOnly) {
    Trace& real = NewTrace();
    Host* host = NewHost();
    host->StartCoroutine(WaitSeconds(&tr, 0.5f, false));
    host->StartCoroutine(WaitSeconds(&real, 0.5f, true));
    h.Step(1, 0.5f);  // a hitch: scaled time advances by the maximum frame time only
    EXPECT_EQ(tr.resumedAt, -1);
    EXPECT_EQ(real.resumedAt, 0);
    // Two long frames complete the 0.5 s scaled wait where one did not, so the maximum frame time
    // is below 0.5 s but at least 0.25 s.
    h.Step(1, 0.5f);
    EXPECT_EQ(tr.resumedAt, 1);
}

Routine SetFlagWhen(Trace* tr, bool* flag, bool until) {
    // Both branches wait for the same moment, the flag turning true, once as a condition to reach
    // and once as a condition to outlast. The lambdas capture a pointer, so they see the flag's
    // current value at each check.
    if (until)
        co_await WaitUntil{[flag] { return *flag; }};
    else
        co_await WaitWhile{[flag] { return !*flag; }};
    tr->resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, ConditionWaitsResumeInTheFrameTheConditionTurns) {
    for (bool until : {true, false}) {
        Trace t;
        bool flag = false;
        Host* host = NewHost();
        host->StartCoroutine(SetFlagWhen(&t, &flag, until));
        h.Step(5);
        EXPECT_EQ(t.resumedAt, -1);
        flag = true;
        // Between steps frameCount is the number of the frame about to run. After the first five
        // steps, frames 0 to 4 are done and it reads 5, which is the number the resumed routine
        // records.
        const int expected = Time::frameCount();
        h.Step();
        EXPECT_EQ(t.resumedAt, expected) << (until ? "WaitUntil" : "WaitWhile");
    }
}

TEST_F(RoutineTest, ConditionThatAlreadyHoldsDoesNotSuspend) {
    bool flag = true;
    NewHost()->StartCoroutine(SetFlagWhen(&tr, &flag, true));
    // No step has been made: a condition that is already true lets the body run on inside
    // StartCoroutine, whereas a zero second wait would suspend.
    EXPECT_EQ(tr.resumedAt, 0);
}

Routine Inner(Trace* tr, bool fail) {
    Guard g(&tr->destroyed);
    tr->events.push_back("inner begin");
    co_await NextFrame{};
    co_await NextFrame{};
    if (fail) throw std::runtime_error("inner broke");
    tr->events.push_back("inner end");
}

Routine Outer(Trace* tr, bool fail) {
    tr->events.push_back("outer begin");
    try {
        // Awaiting the routine directly ties it to this one: its exception surfaces here, and its
        // frame is destroyed along with the outer one.
        co_await Inner(tr, fail);
    } catch (const std::exception& e) {
        tr->events.push_back(std::string("caught ") + e.what());
    }
    tr->events.push_back("outer end@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheOuterResumesWhenItEnds) {
    NewHost()->StartCoroutine(Outer(&tr, false));
    EXPECT_EQ(tr.events, (std::vector<std::string>{"outer begin", "inner begin"}));
    h.Step(3);
    // Inner's two waits end in frames 0 and 1. Outer carries on in the same frame in which Inner
    // finishes, hence @1.
    EXPECT_EQ(tr.events,
              (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end@1"}));
    EXPECT_EQ(tr.destroyed, 1);
}

TEST_F(RoutineTest, ExceptionOfANestedRoutineReachesTheOuter) {
    NewHost()->StartCoroutine(Outer(&tr, true));
    h.Step(3);
    EXPECT_EQ(tr.events.back(), "outer end@1");
    EXPECT_EQ(tr.events[2], "caught inner broke");
    // An exception the outer routine has caught counts as handled, so the scheduler must not log
    // it.
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty());
}

TEST_F(RoutineTest, StoppingTheOuterDestroysTheNestedFrame) {
    Host* host = NewHost();
    const RoutineHandle handle = host->StartCoroutine(Outer(&tr, false));
    h.Step();
    host->StopCoroutine(handle);
    // Outer has no guard, so this 1 is Inner's frame. It is destroyed within StopCoroutine, before
    // another step.
    EXPECT_EQ(tr.destroyed, 1);
    h.Step(3);
    EXPECT_EQ(tr.events, (std::vector<std::string>{"outer begin", "inner begin"}));
}

Routine Throws(Trace* tr) {
    Guard g(&tr->destroyed);
    co_await NextFrame{};
    throw std::runtime_error("the wheel fell off");
}

TEST_F(RoutineTest, ThrowingBodyIsLoggedAndEndsOnlyThatRoutine) {
    Trace& other = NewTrace();
    Host* host = NewHost("thrower");
    host->StartCoroutine("spin", Throws(&tr));
    host->StartCoroutine(Forever(&other));
    h.Step(3);
    const auto errors = h.log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the wheel fell off"), std::string::npos);
    EXPECT_NE(errors[0].find("'spin'"), std::string::npos);
    EXPECT_EQ(tr.destroyed, 1);
    EXPECT_EQ(other.events.size(), 3u);
    // The other routine ticked in each of the three steps and is the one still counted.
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 1u);
}

TEST_F(RoutineTest, ThrowingWaitConditionIsLoggedAndStopsThatRoutine) {
    struct Failing {
        static Routine Run(Trace* tr) {
            // The counter lets the first check return false and the second throw. The first is
            // made when the wait begins, so the failure comes while the routine is already
            // suspended and its body cannot catch it.
            co_await WaitUntil{[n = 0]() mutable {
                if (++n == 2) throw std::runtime_error("bad test");
                return false;
            }};
            tr->events.push_back("never");
        }
    };
    Host* host = NewHost();
    const RoutineHandle handle = host->StartCoroutine(Failing::Run(&tr));
    h.Step(3);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_TRUE(tr.events.empty());
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "bad test"));
}

TEST_F(RoutineTest, InactiveObjectRefusesToStartARoutine) {
    GameObject* go = GameObject::Create("Sleeper", nullptr, false);
    Host* host = go->AddComponent<Host>();
    const RoutineHandle handle = host->StartCoroutine(WaitSeconds(&tr, 0.0f, false));
    EXPECT_FALSE(handle);
    // Not even "begin" is recorded: creating a routine runs none of its body, which starts once
    // StartCoroutine accepts it.
    EXPECT_TRUE(tr.events.empty());
    EXPECT_EQ(h.log().Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Coroutine couldn't be started because the game object 'Sleeper' is inactive!"}));
}

// Ways a routine's host can go away; each must stop the routine and destroy its frame.
struct StopCase {
    const char* label;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*act)(Host* host, GameObject* parent);
    size_t lastTicks;  // destruction waits for the end of the frame, so the routine runs once more
};

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, RoutineNeverResumesAndItsFrameIsDestroyed) {
    GameObject* parent = GameObject::Create("parent");
    Host* host = NewHost("child", parent->transform());
    host->StartCoroutine(Forever(&tr));
    h.Step();
    ASSERT_EQ(tr.events.size(), 1u);
    // This happens between frames, after one tick. Stops that act at once leave the count at 1;
    // those that wait for the end of the next frame allow one more tick and give 2.
    GetParam().act(host, parent);
    h.Step(3);
    EXPECT_EQ(tr.events.size(), 1u + GetParam().lastTicks) << GetParam().label;
    EXPECT_EQ(tr.destroyed, 1) << GetParam().label;
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RoutineStopTest,
    ::testing::Values(
        StopCase{"object destroyed", [](Host* host, GameObject*) { Destroy(host->gameObject()); },
                 1},
        StopCase{"component destroyed", [](Host* host, GameObject*) { Destroy(host); }, 1},
        StopCase{"object destroyed at once",
                 [](Host* host, GameObject*) { DestroyImmediate(host->gameObject()); }, 0},
        StopCase{"parent deactivated", [](Host*, GameObject* p) { p->SetActive(false); }, 0},
        StopCase{"deactivated and reactivated before the next frame",
                 [](Host* host, GameObject*) {
                     // Deactivating stops the routine on the spot, and reactivating does not bring
                     // it back. A check made once per frame would see an active object and miss
                     // the change.
                     host->gameObject()->SetActive(false);
                     host->gameObject()->SetActive(true);
                 },
                 0},
        StopCase{"scene replaced", [](Host*, GameObject*) { Engine::Get().LoadScene(0); }, 1},
        StopCase{"all stopped", [](Host* host, GameObject*) { host->StopAllCoroutines(); }, 0}));

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    Host* host = NewHost();
    host->StartCoroutine(Forever(&tr));
    // This switches off the component while its object stays active. Routines depend on the
    // object, so both steps still tick.
    host->SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(tr.events.size(), 2u);
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameOnThatComponentOnly) {
    Trace &a1 = NewTrace(), &a2 = NewTrace(), &b = NewTrace(), &elsewhere = NewTrace();
    Host* host = NewHost("one");
    Host* other = NewHost("two");
    host->StartCoroutine("a", Forever(&a1));
    host->StartCoroutine("a", Forever(&a2));
    host->StartCoroutine("b", Forever(&b));
    other->StartCoroutine("a", Forever(&elsewhere));
    h.Step();
    host->StopCoroutine("a");
    // The sum is checked before the next step, so stopping by name must destroy the frames
    // immediately.
    EXPECT_EQ(a1.destroyed + a2.destroyed, 2);
    h.Step();
    EXPECT_EQ(a1.events.size(), 1u);
    EXPECT_EQ(a2.events.size(), 1u);
    EXPECT_EQ(b.events.size(), 2u);
    EXPECT_EQ(elsewhere.events.size(), 2u);
}

TEST_F(RoutineTest, StaleHandleStopsNothing) {
    Host* host = NewHost();
    const RoutineHandle first = host->StartCoroutine(WaitSeconds(&tr, 0.0f, false));
    h.Step();
    ASSERT_FALSE(first.isRunning());
    Trace& next = NewTrace();
    const RoutineHandle second = host->StartCoroutine(Forever(&next));
    EXPECT_EQ(second.index(), first.index());  // the slot is reused under a new generation
    // Both handles carry the same slot index, so the generation alone keeps this call from
    // stopping the second routine.
    host->StopCoroutine(first);
    NewHost("stranger")->StopCoroutine(second);  // not its routine
    h.Step();
    EXPECT_TRUE(second.isRunning());
    EXPECT_EQ(next.events.size(), 1u);
}

struct SelfStopper : ComponentOf<SelfStopper> {
    Trace* tr = nullptr;
    RoutineHandle mine;
    static Routine Run(SelfStopper* self) {
        Guard g(&self->tr->destroyed);
        // This wait lets StartCoroutine return and the caller store the handle in mine before the
        // body uses it.
        co_await NextFrame{};
        self->tr->events.push_back("stopping");
        // A frame cannot be destroyed while its own code is running, so the stop takes effect at
        // the next co_await. The guard then fires and "never" is not reached.
        self->StopCoroutine(self->mine);
        self->tr->events.push_back("runs on to its next wait");
        co_await NextFrame{};
        self->tr->events.push_back("never");
    }
};

TEST_F(RoutineTest, RoutineCanStopItself) {
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    s->tr = &tr;
    s->mine = s->StartCoroutine(SelfStopper::Run(s));
    h.Step(3);
    EXPECT_EQ(tr.events, (std::vector<std::string>{"stopping", "runs on to its next wait"}));
    EXPECT_EQ(tr.destroyed, 1);
    EXPECT_FALSE(s->mine.isRunning());
}

Routine Meddler(Host* self, Ref<GameObject> victim, Trace* spawned) {
    co_await NextFrame{};
    // This removes another routine while the scheduler is in the middle of resuming this one, so
    // its bookkeeping must stand up to changes made from inside a body.
    DestroyImmediate(victim.get());
    self->StartCoroutine(Forever(spawned));
    self->StopAllCoroutines();  // stops itself and the one it just started
    co_await NextFrame{};
}

TEST_F(RoutineTest, RoutineMayDestroyObjectsAndStartAndStopRoutines) {
    Trace &victimTrace = NewTrace(), &spawned = NewTrace();
    Host* victim = NewHost("victim");
    victim->StartCoroutine(Forever(&victimTrace));
    Host* self = NewHost("self");
    self->StartCoroutine(Meddler(self, victim->gameObject(), &spawned));
    h.Step(3);
    EXPECT_EQ(victimTrace.destroyed, 1);
    EXPECT_EQ(spawned.destroyed, 1);
    // The spawned routine had run up to its first wait, so its guard existed and was counted, but
    // it was stopped before it could tick.
    EXPECT_TRUE(spawned.events.empty());
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

Routine AwaitLoad(Trace* tr) {
    co_await Engine::Get().LoadSceneAsync(1);
    tr->resumedAt = Time::frameCount();
    tr->events.push_back("scene " + std::to_string(Engine::Get().activeScene()));
}

TEST_F(RoutineTest, AwaitsASceneLoadAcrossTheLoad) {
    Engine::Get().SetSceneBuilder([](int) {});
    GameObject* keeper = GameObject::Create("keeper");
    // Stopping follows the host object, so the host must survive the scene change for its routine
    // to see the load finish.
    DontDestroyOnLoad(keeper);
    keeper->AddComponent<Host>()->StartCoroutine(AwaitLoad(&tr));
    EXPECT_EQ(FramesUntilResume(tr, 10), 3);  // done at the end of the second frame
    EXPECT_EQ(tr.events, (std::vector<std::string>{"scene 1"}));
}

Routine AwaitOther(Host* self, Trace* tr, Trace* inner) {
    // Awaiting a handle differs from awaiting a routine directly: the inner one is scheduled on
    // its own, and this one polls for its end. It therefore resumes a frame later instead of in
    // the same frame.
    co_await self->StartCoroutine(WaitSeconds(inner, 0.05f, false));
    tr->resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, AwaitingAHandleResumesAfterThatRoutineEnds) {
    Trace& inner = NewTrace();
    Host* host = NewHost();
    host->StartCoroutine(AwaitOther(host, &tr, &inner));
    h.Step(6);
    // Started between frames, the 0.05 s wait counts frames 0, 1 and 2.
    EXPECT_EQ(inner.resumedAt, 2);
    EXPECT_EQ(tr.resumedAt, 3);  // polled in the frame after, like any other condition
}

TEST_F(RoutineTest, ResetDropsEveryRoutine) {
    NewHost()->StartCoroutine(Forever(&tr));
    ResetAll();
    // The reset destroys the suspended frame itself; it does not merely forget the routine.
    EXPECT_EQ(tr.destroyed, 1);
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
    NewHost()->StartCoroutine(WaitSeconds(&tr, 0.0f, false));
    h.Step();
    EXPECT_EQ(tr.resumedAt, 0);  // the scheduler hooks itself in again
}

}  // namespace

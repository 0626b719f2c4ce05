/*
 * Exercises the timer service frame by frame: registering, firing, repeating, resetting and
 * removing timers, including from inside their own callbacks. Each frame walks the list in order
 * of registration, adds the frame's time to each timer and fires those that reached their
 * interval. Most tests record fires as "name@frame", so one comparison covers which timers fired,
 * when and in what order. The service is static and shared, so the fixture sets it up for each
 * test.
 */
#include "game/framework/Timer.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "game/framework/Behaviour.h"

using engine::LogLevel;
using Quorl_Framework::Timer;
using Quorl_Framework::TimerEventPtr;
using Quorl_Framework::TimerObjs;

namespace {

// Frames of a quarter second: every sum below is exact in single precision.
constexpr float kDt = 0.25f;

class TimerTest : public engine::test::EngineTest {
  protected:
    // Init is what makes timers advance; without it they can be registered but their time stays at
    // 0, as the last test shows.
    void SetUp() override {
        engine::GameObject::Create("Framework")->AddComponent<Quorl_Framework::Behaviour>();
        Timer::Init();
    }

    // The counter goes up before the step, so a callback in the first frame notes 1. A note with
    // @0 therefore means the callback was fired by a direct call, before any frame ran.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            h.Step(1, kDt);
        }
    }
    // A callback that notes the frame at which it fired under `name`.
    Quorl_Framework::TimerCallBack Note(const std::string& name) {
        return
            [this, name](const TimerObjs&) { fires.push_back(name + "@" + std::to_string(frame)); };
    }
    std::vector<std::string> Errors() { return h.log().Texts(LogLevel::Error); }

    int frame = 0;
    std::vector<std::string> fires;
};

TEST_F(TimerTest, OneShotFiresOnceWithItsValuesWhenTheScaledTimeIsReached) {
    std::vector<std::string> seen;
    // Three frames gather 0.75, and the fourth reaches 1.0 exactly. The text is passed as
    // std::string because any_cast needs the exact stored type; a bare literal would be stored as
    // const char* and make the cast throw.
    Timer::Register(1.0f,
                    [&](const TimerObjs& objs) {
                        seen.push_back(std::to_string(std::any_cast<int>(objs.at(0))) +
                                       std::any_cast<std::string>(objs.at(1)));
                    },
                    {7, std::string("x")});
    Frame(3);
    EXPECT_TRUE(seen.empty());
    Frame();
    EXPECT_EQ(seen, std::vector<std::string>{"7x"});
    EXPECT_TRUE(Timer::Timers().empty());
    Frame(8);
    EXPECT_EQ(seen.size(), 1u);
}

// At time scale 0 the scaled timer gathers nothing in twelve frames and stays in the list, while
// the real-time one fires at frame 4 and leaves it.
TEST_F(TimerTest, ScaledTimersStopWithTheTimeScaleAndRealTimeOnesDoNot) {
    engine::Time::setTimeScale(0.0f);
    Timer::Register(1.0f, Note("scaled"));
    Timer::Register(1.0f, true, Note("real"));
    Frame(12);
    EXPECT_EQ(fires, std::vector<std::string>{"real@4"});
    EXPECT_EQ(Timer::Timers().size(), 1u);
}

// The count is the total number of fires, with 0 and 1 both meaning once and -1 meaning without
// end. An interval of 0.5 takes two frames, so a count of 3 fires at frames 2, 4 and 6 and is then
// removed.
TEST_F(TimerTest, RepeatCountDecidesHowOftenATimerFires) {
    struct Case {
        int repeatCount;
        std::vector<std::string> fires;
        bool pending;
    };
    const std::vector<Case> cases = {
        {0, {"t@2"}, false},
        {1, {"t@2"}, false},
        {3, {"t@2", "t@4", "t@6"}, false},
        {-1, {"t@2", "t@4", "t@6", "t@8", "t@10"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeatCount);
        // Each case starts with an empty list and the frame count back at 0, so the expected
        // frames do not depend on the case before.
        Timer::UnRegister(false);
        fires.clear();
        frame = 0;
        Timer::Register(0.5f, c.repeatCount, Note("t"));
        Frame(10);
        EXPECT_EQ(fires, c.fires);
        EXPECT_EQ(Timer::Timers().size(), c.pending ? 1u : 0u);
    }
}

// If "slow" carried its surplus of 0.2 over, it would reach 0.45 and fire at frame 3; starting
// from 0 it fires at 2 and 4. "fast" fires once a frame although 0.25 covers its interval twice.
// Within a frame the order is that of registration.
TEST_F(TimerTest, OvershootIsDroppedAndATimerFiresAtMostOncePerFrame) {
    Timer::Register("slow", 0.3f, -1, Note("slow"));  // 0.5 >= 0.3: fires, restarts from 0
    Timer::Register("fast", 0.1f, -1, Note("fast"));  // shorter than a frame
    Timer::Register("zero", 0.0f, Note("zero"));      // fires on the first frame
    Frame(4);
    EXPECT_EQ(fires, (std::vector<std::string>{"fast@1", "zero@1", "slow@2", "fast@2", "fast@3",
                                               "slow@4", "fast@4"}));
}

// Two timers leave the list in the same frame, right in front of c. Its 0.5 after two frames shows
// that neither removal made the walk skip it.
TEST_F(TimerTest, TimersFinishingTogetherBothFireAndTheNextIsStillAdvanced) {
    Timer::Register(0.5f, Note("a"));
    Timer::Register(0.5f, Note("b"));
    const TimerEventPtr c = Timer::Register(1.0f, Note("c"));
    Frame(2);
    EXPECT_EQ(fires, (std::vector<std::string>{"a@2", "b@2"}));
    EXPECT_EQ(c->m_currentTimer, 0.5f);
    Frame(2);
    EXPECT_EQ(fires.back(), "c@4");
}

// The child is added while the walk is under way and still gets this frame's 0.25, so it fires in
// frame 1 as well. A callback that keeps registering timers this short would thus prolong the same
// walk.
TEST_F(TimerTest, TimerRegisteredByACallbackIsAdvancedInTheSameWalk) {
    Timer::Register(kDt, [&](const TimerObjs&) { Timer::Register(kDt, Note("child")); });
    Frame();
    EXPECT_EQ(fires, std::vector<std::string>{"child@1"});
}

// The list runs before, the remover, next, after. Removing an entry already passed shifts the
// others, so next could be missed; removing one still ahead must keep it from firing. The remover
// is a one-shot and leaves by itself, so only next remains.
TEST_F(TimerTest, CallbackRemovingOtherTimersNeitherSkipsNorAdvancesThem) {
    const TimerEventPtr before = Timer::Register(kDt, -1, Note("before"));
    // Declared ahead and captured by reference, because the timer it will hold is registered only
    // after the callback.
    TimerEventPtr after;
    Timer::Register(kDt, [&](const TimerObjs&) {
        Timer::DestroyTimer(before, false);  // already advanced in this walk
        Timer::DestroyTimer(after, false);   // not reached yet
    });
    const TimerEventPtr next = Timer::Register(1.0f, Note("next"));
    after = Timer::Register(kDt, Note("after"));
    Frame();
    EXPECT_EQ(fires, std::vector<std::string>{"before@1"});
    EXPECT_EQ(next->m_currentTimer, kDt);  // the removal in front of it did not skip it
    ASSERT_EQ(Timer::Timers().size(), 1u);
    EXPECT_EQ(Timer::Timers()[0], next);
    EXPECT_TRUE(Errors().empty());
}

// The timer repeats without end, so only its own DestroyTimer call can stop it. When the callback
// returns, its timer is already out of the list; that must not be logged as missing, nor cost the
// next timer a frame.
TEST_F(TimerTest, CallbackDestroyingItsOwnTimerEndsItQuietly) {
    TimerEventPtr self;
    self = Timer::Register(kDt, -1, [&](const TimerObjs&) {
        fires.push_back("self");
        Timer::DestroyTimer(self, false);
    });
    const TimerEventPtr next = Timer::Register(1.0f, Note("next"));
    Frame(3);
    EXPECT_EQ(fires, std::vector<std::string>{"self"});
    EXPECT_EQ(next->m_currentTimer, 3 * kDt);
    EXPECT_TRUE(Errors().empty());
}

// With isCallBack set, both timers of the key fire at once, whatever time they had left, and are
// then removed. No frame runs here, hence the @0.
TEST_F(TimerTest, UnRegisterByKeyRemovesEveryTimerOfTheKey) {
    for (bool isCallBack : {false, true}) {
        SCOPED_TRACE(isCallBack);
        Timer::UnRegister(false);
        fires.clear();
        Timer::Register("FinishPanel", 1.0f, Note("first"));
        Timer::Register("FinishPanel", 2.0f, Note("second"));
        Timer::Register("finishpanel", 1.0f, Note("other"));  // keys compare case-sensitively
        Timer::UnRegister("FinishPanel", isCallBack);
        const std::vector<std::string> expected =
            isCallBack ? std::vector<std::string>{"first@0", "second@0"}
                       : std::vector<std::string>{};
        EXPECT_EQ(fires, expected);
        ASSERT_EQ(Timer::Timers().size(), 1u);
        EXPECT_EQ(Timer::Timers()[0]->m_key, "finishpanel");
    }
    // Clearing the log first lets the check cover lines of every level: an unknown key is passed
    // over in silence.
    h.log().Clear();
    Timer::UnRegister("nobody", true);
    EXPECT_TRUE(h.log().lines().empty());
}

// The second callback registers a timer while the list is being emptied. That newcomer is neither
// fired nor kept, so such a callback cannot leave a timer behind.
TEST_F(TimerTest, UnRegisterAllFiresEachOnceThenEmptiesTheList) {
    Timer::Register(1.0f, Note("a"));
    Timer::Register(1.0f, [&](const TimerObjs&) {
        fires.push_back("b");
        Timer::Register("late", 1.0f, Note("late"));
    });
    Timer::UnRegister(true);
    EXPECT_EQ(fires, (std::vector<std::string>{"a@0", "b"}));
    EXPECT_TRUE(Timer::Timers().empty());
}

// A handle outlives its timer, so it may be used after the last fire. Both calls then log the same
// message and do nothing else: even with the callback flag set, the spent timer does not fire
// again. The expected key "1" is the automatic one, so spent has to be registered first.
TEST_F(TimerTest, DestroyingOrResettingASpentTimerLogsAndChangesNothing) {
    const TimerEventPtr spent = Timer::Register(kDt, Note("spent"));
    const TimerEventPtr other = Timer::Register(5.0f, Note("other"));
    Frame();
    const std::string missing =
        "Dont exist timer:TimerEvent(key=\"1\", interval=0.25, repeatCount=0, currentRepeat=0)";
    Timer::DestroyTimer(spent, true);
    Timer::ResetTimer(spent);
    EXPECT_EQ(Errors(), (std::vector<std::string>{missing, missing}));
    EXPECT_EQ(fires, std::vector<std::string>{"spent@1"});
    ASSERT_EQ(Timer::Timers().size(), 1u);
    EXPECT_EQ(Timer::Timers()[0], other);
    EXPECT_EQ(other->m_currentTimer, kDt);
}

// The callback runs at once, long before the 5 seconds are up, and the timer is removed
// afterwards.
TEST_F(TimerTest, DestroyTimerCanFireTheCallbackOnceFirst) {
    const TimerEventPtr t = Timer::Register("k", 5.0f, Note("t"));
    Timer::DestroyTimer(t, true);
    EXPECT_EQ(fires, std::vector<std::string>{"t@0"});
    EXPECT_FALSE(Timer::GetIsExistTimer("k"));
}

// Without the reset the third fire would come at frame 6. Clearing the gathered quarter moves it
// to 7, and clearing the count allows three more fires, at 7, 9 and 11, before the timer ends.
TEST_F(TimerTest, ResetRestartsTimeAndFireCount) {
    const TimerEventPtr t = Timer::Register("r", 0.5f, 3, Note("r"));
    Frame(5);  // fired at 2 and 4, a quarter gathered towards the third
    ASSERT_EQ(t->m_currentRepeat, 2);
    Timer::ResetTimer("r");
    EXPECT_EQ(t->m_currentTimer, 0.0f);
    EXPECT_EQ(t->m_currentRepeat, 0);
    Frame(8);
    EXPECT_EQ(fires, (std::vector<std::string>{"r@2", "r@4", "r@7", "r@9", "r@11"}));
    EXPECT_TRUE(Timer::Timers().empty());
}

// A one-shot timer is normally removed after its callback, but a reset made inside that callback
// has to win. It fires at frame 2, is reset, fires again at frame 4 without a reset and is then
// removed.
TEST_F(TimerTest, CallbackResettingItsOwnOneShotTimerKeepsIt) {
    TimerEventPtr t;
    int fired = 0;
    t = Timer::Register(0.5f, [&](const TimerObjs&) {
        if (++fired == 1) Timer::ResetTimer(t);
    });
    Frame(6);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(Timer::Timers().empty());
}

// An explicitly given empty key is kept as a key and can be looked up; it is not replaced by an
// automatic one.
TEST_F(TimerTest, LookupByKeyFindsTheOldestTimer) {
    const TimerEventPtr older = Timer::Register("shared", 1.0f, Note("older"));
    Timer::Register("shared", 1.0f, Note("newer"));
    Timer::Register("", 1.0f, Note("empty key"));
    EXPECT_EQ(Timer::GetTimer("shared"), older);
    EXPECT_TRUE(Timer::GetIsExistTimer("shared"));
    EXPECT_TRUE(Timer::GetIsExistTimer(""));
    EXPECT_FALSE(Timer::GetIsExistTimer("SHARED"));
    EXPECT_EQ(Timer::GetTimer("missing"), nullptr);
}

// Callers may depend on the keys being different, not on their values, so only distinctness and
// the digits are checked.
TEST_F(TimerTest, TimersWithoutKeyGetDistinctDecimalKeys) {
    const TimerEventPtr a = Timer::Register(1.0f, Note("a"));
    const TimerEventPtr b = Timer::Register(1.0f, 2, Note("b"));
    EXPECT_NE(a->m_key, b->m_key);
    for (const auto& key : {a->m_key, b->m_key}) {
        ASSERT_FALSE(key.empty());
        EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos) << key;
    }
}

// A bool and an int in the same position must pick different overloads: true means real time with
// a count of 0, and 4 means a count with scaled time. The last case names everything, and its -2
// is stored as given.
TEST_F(TimerTest, RegisterOverloadsFillTheDefaults) {
    struct Expect {
        TimerEventPtr timer;
        bool keyed;
        int repeatCount;
        bool ignoreTimeScale;
    };
    auto cb = Note("x");
    const std::vector<Expect> cases = {
        {Timer::Register(1.0f, cb), false, 0, false},
        {Timer::Register(1.0f, 4, cb), false, 4, false},
        {Timer::Register(1.0f, true, cb), false, 0, true},
        {Timer::Register("k", 1.0f, cb), true, 0, false},
        {Timer::Register("k", 1.0f, 4, cb), true, 4, false},
        {Timer::Register("k", 1.0f, true, cb), true, 0, true},
        {Timer::Register("k", 1.0f, -2, true, cb, {1}), true, -2, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        EXPECT_EQ(c.timer->m_key == "k", c.keyed);
        EXPECT_EQ(c.timer->m_repeatCount, c.repeatCount);
        EXPECT_EQ(c.timer->m_isIgnoreTimeScale, c.ignoreTimeScale);
        EXPECT_EQ(c.timer->m_interval, 1.0f);
        // Only the last case, index 6, passes a value for the callback.
        EXPECT_EQ(c.timer->m_objs.size(), i == 6 ? 1u : 0u);
    }
    EXPECT_EQ(Timer::Timers().size(), cases.size());
}

// The throwing timer comes first in the list, so "other@2" shows that the walk continues past the
// exception. The failed call still counts as a fire: with a count of 2 it logs "boom" at frames 2
// and 4 and is then removed.
TEST_F(TimerTest, ThrowingCallbackIsLoggedAndItsTimerGoesOn) {
    Timer::Register(0.5f, 2, [](const TimerObjs&) { throw std::runtime_error("boom"); });
    Timer::Register(0.5f, Note("other"));
    Frame(6);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"boom", "boom"}));
    EXPECT_EQ(fires, std::vector<std::string>{"other@2"});
    EXPECT_TRUE(Timer::Timers().empty());
}

// SetUp has already called Init. A second subscription would add the frame's time twice, giving
// 0.5 instead of 0.25 after one frame.
TEST_F(TimerTest, SecondInitIsIgnoredSoTimersAdvanceOncePerFrame) {
    Timer::Init();
    EXPECT_EQ(h.log().Texts(LogLevel::Warning),
              std::vector<std::string>{"Timer.Init: the timer service is already initialised"});
    const TimerEventPtr t = Timer::Register(10.0f, Note("t"));
    Frame();
    EXPECT_EQ(t->m_currentTimer, kDt);
}

// The reset also takes the Behaviour from SetUp away, so a new one is created. The first frame
// shows that the old subscription is gone; the missing warning shows that Init counts as a first
// call again, after which the timer gathers time.
TEST_F(TimerTest, EngineResetDropsTimersAndTheSubscription) {
    Timer::Register(kDt, Note("t"));
    engine::ResetAll();
    EXPECT_TRUE(Timer::Timers().empty());
    engine::GameObject::Create("Framework")->AddComponent<Quorl_Framework::Behaviour>();
    const TimerEventPtr t = Timer::Register(10.0f, Note("t"));
    Frame();
    EXPECT_EQ(t->m_currentTimer, 0.0f);  // not initialised: nothing advances timers
    Timer::Init();
    EXPECT_TRUE(h.log().Texts(LogLevel::Warning).empty());
    Frame();
    EXPECT_EQ(t->m_currentTimer, kDt);
}

}  // namespace

/*
 * Checks that Behaviour passes the engine's frame callbacks and application notices on as EventMgr
 * events, in the order of a frame. SetUp puts a Behaviour on a GameObject and registers the
 * methods of one TickLog as listeners. Each test then steps the harness or sends notices to the
 * engine, and compares what the log collected. The slower FixedUpdateTenth tick is kept out of the
 * event list and recorded by fixed-step number.
 */
#include "game/framework/Behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/framework/EventMgr.h"

using Quorl_Framework::Behaviour;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

namespace {

struct TickLog {
    std::vector<std::string> events;
    int fixedSteps = 0;
    std::vector<int> tenthAtStep;
    void OnUpdate() { events.push_back("Update"); }
    void OnLate() { events.push_back("LateUpdate"); }
    void OnFixed() {
        events.push_back("FixedUpdate");
        ++fixedSteps;
    }
    // The current step is counted only if FixedUpdate is relayed before FixedUpdateTenth; the
    // expected 6, 12, 18 rest on that order.
    void OnTenth() { tenthAtStep.push_back(fixedSteps); }
    void OnGUI() { events.push_back("OnGUI"); }
    void OnPause(bool p) { events.push_back(std::string("Pause:") + (p ? "true" : "false")); }
    void OnFocus(bool f) { events.push_back(std::string("Focus:") + (f ? "true" : "false")); }
    void OnQuit() { events.push_back("Quit"); }
};

class BehaviourTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        relay = engine::GameObject::Create("Framework")->AddComponent<Behaviour>();
        // The listeners work on the address of log, which is a fixture member and so lives as long
        // as the test.
        EventMgr::AddListener(EventType::Update, EventMgr::Act(&log, &TickLog::OnUpdate));
        EventMgr::AddListener(EventType::LateUpdate, EventMgr::Act(&log, &TickLog::OnLate));
        EventMgr::AddListener(EventType::FixedUpdate, EventMgr::Act(&log, &TickLog::OnFixed));
        EventMgr::AddListener(EventType::FixedUpdateTenth, EventMgr::Act(&log, &TickLog::OnTenth));
        EventMgr::AddListener(EventType::OnGUI, EventMgr::Act(&log, &TickLog::OnGUI));
        EventMgr::AddListener(EventType::OnApplicationPause,
                              EventMgr::Act(&log, &TickLog::OnPause));
        EventMgr::AddListener(EventType::OnApplicationFocus,
                              EventMgr::Act(&log, &TickLog::OnFocus));
        EventMgr::AddListener(EventType::OnApplicationQuit, EventMgr::Act(&log, &TickLog::OnQuit));
    }
    TickLog log;
    Behaviour* relay = nullptr;
};

TEST_F(BehaviourTest, RelaysEveryTickInFrameOrder) {
    h.Step(1, 0.02f);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "OnGUI"}));
    log.events.clear();
    h.Step(1, 0.04f);  // two fixed steps in one frame
    EXPECT_EQ(log.events, (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "Update",
                                                    "LateUpdate", "OnGUI"}));
}

TEST_F(BehaviourTest, TenthComesEverySixthFixedStepOfTwoHundredths) {
    h.Step(30, 0.02f);
    ASSERT_EQ(log.fixedSteps, 30);
    // Five steps of 0.02 nominally make 0.1, yet the tick falls on the sixth, so ticks are 0.12
    // apart and 30 steps give five.
    EXPECT_EQ(log.tenthAtStep, (std::vector<int>{6, 12, 18, 24, 30}));
    // The timer restarts at exactly zero with no remainder carried over, which is why one more
    // step leaves exactly 0.02f.
    EXPECT_EQ(relay->tenthTime, 0.0f);
    h.Step(1, 0.02f);
    EXPECT_EQ(relay->tenthTime, 0.02f);
}

TEST_F(BehaviourTest, RelaysApplicationNoticesWithTheirState) {
    h.Step();
    // Drops the events of the frame just run, so that only the notices are compared.
    log.events.clear();
    auto& engine = engine::Engine::Get();
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationFocus(false);
    engine.SendApplicationQuit();
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"Pause:true", "Pause:false", "Focus:false", "Quit"}));
}

TEST_F(BehaviourTest, InactiveRelayRelaysNothing) {
    // Switched off before the first frame, so an empty log means that not even one early tick got
    // through.
    relay->gameObject()->SetActive(false);
    h.Step(3, 0.02f);
    EXPECT_TRUE(log.events.empty());
}

}  // namespace

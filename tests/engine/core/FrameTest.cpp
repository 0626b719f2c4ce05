/*
 * Pins down what happens in one engine frame: the order of entry points, when objects wake and
 * die, how fixed steps follow time, and what may change while a frame runs. Tests build objects,
 * step frames with h, then compare the calls in the shared g_calls or the values kept by small
 * local components. That log is cleared before each test and again between stages, so a comparison
 * covers only what happened since the last clear.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreProbes.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace engine::coretest;

namespace {

TEST_F(CoreTest, EntryPointsRunInTheDocumentedOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    // Adding a component to an active object runs Awake and OnEnable at once; Start waits for the
    // next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_calls.clear();
    h.Step(1, 0.02f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    g_calls.clear();
    go->SetActive(false);
    h.Step();
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    g_calls.clear();
    Destroy(go);
    // Destroy only marks the object. It still gets Update and LateUpdate in the next frame and is
    // taken down after them.
    EXPECT_TRUE(g_calls.empty());
    // 0.001 s does not complete another fixed step, so FixedUpdate is absent from the list.
    h.Step(1, 0.001f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* parent = GameObject::Create("parent", nullptr, false);
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Probe>();
    h.Step();
    EXPECT_TRUE(g_calls.empty());
    // The child is switched on itself but held inactive by its parent, which puts off even Awake
    // until the parent is activated.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(CoreTest, DisabledComponentAwakesButDoesNotUpdate) {
    GameObject* go = GameObject::Create("a", nullptr, false);
    auto* c = go->AddComponent<Counter>();
    // Switched off while the object is still inactive, so the component is already disabled when
    // it wakes and the three frames give it no Update.
    c->SetEnabled(false);
    go->SetActive(true);
    h.Step(3);
    EXPECT_EQ(c->updates, 0);
    c->SetEnabled(true);
    h.Step(2);
    EXPECT_EQ(c->updates, 2);
}

TEST_F(CoreTest, ComponentsCreatedOrDestroyedDuringUpdateKeepTheWalkSound) {
    class Spawner : public ComponentOf<Spawner> {
      public:
        std::vector<Ref<GameObject>>* spawned = nullptr;
        void Update() override {
            if (spawned->size() == 5) return;
            GameObject* g = GameObject::Create("spawn");
            g->AddComponent<Counter>();
            spawned->emplace_back(g);
            // Frame 1 spawns entry 0 and kills it at once. Frame 2 spawns entry 1, frame 3 spawns
            // entry 2 and marks entry 1, and so on, until frame 5 spawns entry 4 and marks entry
            // 3. Entry 4 alone is left.
            if (spawned->size() > 1) Destroy((*spawned)[spawned->size() - 2].get());
            DestroyImmediate((*spawned)[0].get());
        }
    };
    std::vector<Ref<GameObject>> spawned;
    GameObject::Create("s")->AddComponent<Spawner>()->spawned = &spawned;
    h.Step(5);
    ASSERT_EQ(spawned.size(), 5u);
    EXPECT_FALSE(spawned[0]);
    EXPECT_FALSE(spawned[3]);
    ASSERT_TRUE(spawned[4]);
    // Created during frame 5's Update: not updated before its Start on the next frame.
    EXPECT_EQ(spawned[4]->GetComponent<Counter>()->updates, 0);
    h.Step();
    EXPECT_EQ(spawned[4]->GetComponent<Counter>()->updates, 1);
}

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
    class Fixed : public ComponentOf<Fixed> {
      public:
        int steps = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++steps;
            dt = Time::deltaTime();
        }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    h.StepSeconds(1.0f);
    // One second at 0.02 s a step makes 50 steps. Inside FixedUpdate deltaTime is the step's
    // length, not the frame's, and with a time scale of 0 no further steps are due.
    EXPECT_EQ(f->steps, 50);
    EXPECT_FLOAT_EQ(f->dt, 0.02f);
    Time::setTimeScale(0);
    h.StepSeconds(1.0f);
    EXPECT_EQ(f->steps, 50);
}

TEST_F(CoreTest, AwakeSeesEveryObjectOfTheTreeWakingWithIt) {
    class Finder : public ComponentOf<Finder> {
      public:
        bool found = false;
        void Awake() override { found = GameObject::Find("later") != nullptr; }
    };
    Finder* inBatch;
    {
        // Waking is put off until the batch goes out of scope, so Awake on "first" can find
        // "later" although it is created afterwards. The result may only be read after the closing
        // brace.
        ActivationBatch batch;
        inBatch = GameObject::Create("first")->AddComponent<Finder>();
        GameObject::Create("later");
    }
    EXPECT_TRUE(inBatch->found);
    GameObject* parent = GameObject::Create("parent", nullptr, false);
    auto* inTree = GameObject::Create("a", parent->transform())->AddComponent<Finder>();
    GameObject::Create("later", parent->transform());
    parent->SetActive(true);
    EXPECT_TRUE(inTree->found);
}

TEST_F(CoreTest, HooksMayAddAndRemoveHooksWhileRunning) {
    std::vector<std::string> calls;
    // Captured by reference, because the id is assigned only after the first hook has been
    // installed.
    int second = 0;
    const int first = Engine::Get().AddHook(Phase::Tweens, [&] {
        calls.push_back("first");
        Engine::Get().RemoveHook(second);
        // Adding this many hooks from inside a running one can make a list move its storage, so
        // the walk must not hold on to places in it.
        for (int i = 0; i < 64; ++i)
            Engine::Get().AddHook(Phase::Render, [] {});
    });
    // Due in the same phase right after the first hook, but removed by it before its turn, so it
    // must not run even once.
    second = Engine::Get().AddHook(Phase::Tweens, [&] { calls.push_back("second"); });
    h.Step();
    Engine::Get().RemoveHook(first);
    h.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// One frame with every engine system and a hook in each phase recorded beside the components'
// entry points: the order is the numbered one in Engine.h, whichever system was installed first.
TEST_F(CoreTest, OneFrameRunsSystemsHooksAndEntryPointsInTheStatedOrder) {
    class Frame : public ComponentOf<Frame> {
      public:
        Ref<GameObject> doomedInUpdate, doomedInGui;
        void Start() override { g_calls.push_back("Start"); }
        void FixedUpdate() override { g_calls.push_back("FixedUpdate"); }
        void Update() override {
            g_calls.push_back("Update");
            Destroy(doomedInUpdate.get());
        }
        void LateUpdate() override { g_calls.push_back("LateUpdate"); }
        void OnGUI() override {
            g_calls.push_back("OnGUI");
            Destroy(doomedInGui.get());
        }
    };
    Engine& e = Engine::Get();
    constexpr int kSystems = static_cast<int>(EngineSystem::Count);
    // Indexed by the value of EngineSystem, so the names must stay in the order of that enum.
    const char* names[kSystems] = {"CanvasInput",  "JavaReports", "Physics",
                                   "Routines",     "Tweens",      "CanvasRender",
                                   "ImmediateGui", "Audio",       "PrefsAutoSave"};
    // Installed last system first: the frame must not follow the order of installation.
    std::function<void()> before[kSystems];
    for (int s = kSystems - 1; s >= 0; --s) {
        // SetSystem hands back the function it replaces. The wrapper logs the name and then calls
        // that function, so the real system still runs. It refers to local arrays, which is why
        // the old functions are put back before the test ends.
        before[s] = e.SetSystem(static_cast<EngineSystem>(s), [&names, &before, s] {
            g_calls.push_back(names[s]);
            if (before[s]) before[s]();
        });
    }
    const char* phases[] = {"Input", "FixedStep", "Routines", "Tweens", "Render", "Interface"};
    std::vector<int> hooks;
    for (int p = static_cast<int>(Phase::Count) - 1; p >= 0; --p)
        hooks.push_back(e.AddHook(static_cast<Phase>(p), [&phases, p] {
            g_calls.push_back(std::string(phases[p]) + " hook");
        }));
    auto* frame = GameObject::Create("frame")->AddComponent<Frame>();
    frame->doomedInUpdate = GameObject::Create("u");
    frame->doomedInUpdate->AddComponent<Probe>()->tag = "u";
    frame->doomedInGui = GameObject::Create("g");
    frame->doomedInGui->AddComponent<Probe>()->tag = "g";
    // Removes the probes' Awake and OnEnable. Those ran before the tags were set, so they are
    // logged under "p." and would slip past the filter below.
    g_calls.clear();

    h.Step(1, 0.02f);  // exactly one fixed step
    for (int s = 0; s < kSystems; ++s)
        e.SetSystem(static_cast<EngineSystem>(s), std::move(before[s]));
    for (int id : hooks)
        e.RemoveHook(id);

    const std::vector<std::string> expected = {
        "CanvasInput",  "JavaReports",   "Input hook",                        // 1
        "Start",                                                              // 2
        "FixedUpdate",  "Physics",       "FixedStep hook",                    // 3
        "Update",                                                             // 5
        "Routines",     "Routines hook", "Tweens",         "Tweens hook",     // 6, 7
        "LateUpdate",                                                         // 8
        "u.OnDisable",  "u.OnDestroy",                                        // 9
        "CanvasRender", "Render hook",                                        // 10
        "OnGUI",                                                              // 11
        "ImmediateGui", "Audio",         "PrefsAutoSave",  "Interface hook",  // 12
        "g.OnDisable",  "g.OnDestroy",                                        // 13: in this frame
    };
    // The probes' own Start and Update calls interleave; the frame's order is what is checked.
    std::vector<std::string> seen;
    for (const auto& c : g_calls) {
        // For example "u.Update" is dropped while "u.OnDisable" is kept; entries without a probe's
        // tag pass unchanged.
        const bool probe = c.starts_with("u.") || c.starts_with("g.");
        if (!probe || c.ends_with(".OnDisable") || c.ends_with(".OnDestroy")) seen.push_back(c);
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace

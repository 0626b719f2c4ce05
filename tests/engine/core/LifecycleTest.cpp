/*
 * Drives the engine frame by frame and checks when objects wake, update, get copied and die. Most
 * tests build a few objects, advance time with the harness, then compare either the g_calls log
 * written by Probe or a component's own counters with what is expected. Ref handles show whether
 * an object still exists, since they read as null once it is destroyed. Later tests cover scene
 * loads, lookup by name and path, fixed steps, batched activation and hooks that change the hook
 * list while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// One log shared by all Probe instances, so the order of entries is the order of calls across
// objects. It outlives a single test, which is why the fixture clears it in SetUp.
std::vector<std::string> g_calls;

class Probe : public ComponentOf<Probe> {
  public:
    std::string tag = "p";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class Counter : public ComponentOf<Counter> {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Holds one of each kind of field the copy test needs: a reference to an object, one to a
// component, a list of references and a plain value.
class Linker : public ComponentOf<Linker> {
  public:
    Ref<GameObject> target;
    Ref<Counter> counter;
    std::vector<Ref<Transform>> list;
    int value = 0;
};

class LifecycleTest : public test::EngineTest {
  protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, EntryPointsRunInTheDocumentedOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_calls.clear();
    // A frame of 0.02 s is long enough for one fixed step, so FixedUpdate appears once, after
    // Start and before Update.
    h.Step(1, 0.02f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    g_calls.clear();
    go->SetActive(false);
    // Nothing is logged for this frame because the object is inactive. Start does not come back
    // after reactivation either.
    h.Step();
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(g_calls.empty());
    // Destroy only marks the object, so it still gets Update and LateUpdate in this frame before
    // OnDisable and OnDestroy. At 0.001 s the frame is too short for a fixed step to be expected.
    h.Step(1, 0.001f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* parent = GameObject::Create("parent", nullptr, false);
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Probe>();
    h.Step();
    EXPECT_TRUE(g_calls.empty());
    // The child's own flag stays true; only the inactive parent holds it back, and with it the
    // Awake of its Probe.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // The second activation adds OnEnable but no Awake, which runs once in a component's life.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotUpdate) {
    GameObject* go = GameObject::Create("a", nullptr, false);
    auto* c = go->AddComponent<Counter>();
    c->SetEnabled(false);
    go->SetActive(true);
    h.Step(3);
    EXPECT_EQ(c->updates, 0);
    c->SetEnabled(true);
    h.Step(2);
    // Both frames count: Update already runs in the first frame after enabling, and the three
    // frames spent disabled are not made up for.
    EXPECT_EQ(c->updates, 2);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesReadNullAfterwards) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("b", go->transform());
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Counter> comp(child->AddComponent<Counter>());
    Destroy(go);
    EXPECT_TRUE(ref);
    // The tree is still whole until the end of the frame, so code running after Destroy can go on
    // using the object and its children.
    EXPECT_EQ(go->transform()->childCount(), 1);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
    // A new object reusing the slot does not revive the old reference.
    GameObject* fresh = GameObject::Create("c");
    EXPECT_FALSE(ref);
    EXPECT_NE(Ref<GameObject>(fresh), ref);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> ref(GameObject::Create("a"));
    Destroy(ref.get(), 0.5f);
    h.StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    // The total is now 0.55 s, past the 0.5 s delay; at 0.45 s the object was still there.
    h.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentsCreatedOrDestroyedDuringUpdateKeepTheWalkSound) {
    // Adds and removes objects from inside Update, while the engine is walking components. Frame 1
    // destroys its own spawn at once through index 0. From frame 2 on that reference reads null,
    // and each frame destroys the spawn before the newest, so frame 5 destroys spawned[3] and
    // leaves only spawned[4]. The size check then stops further spawning.
    class Spawner : public ComponentOf<Spawner> {
      public:
        std::vector<Ref<GameObject>>* spawned = nullptr;
        void Update() override {
            if (spawned->size() == 5) return;
            GameObject* g = GameObject::Create("spawn");
            g->AddComponent<Counter>();
            spawned->emplace_back(g);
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

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    // Registration names the fields of Linker and ties each name to its member; all four are
    // checked in the copy below.
    TypeRegistry::Register<Linker>("Linker", [](TypeBuilder<Linker>& t) {
        t.Field("target", &Linker::target)
            .Field("counter", &Linker::counter)
            .Field("list", &Linker::list)
            .Field("value", &Linker::value);
    });
    GameObject* outside = GameObject::Create("outside");
    // The root is created inactive, and the copy is expected to be inactive as well.
    GameObject* root = GameObject::Create("root", nullptr, false);
    GameObject* inner = GameObject::Create("inner", root->transform());
    inner->transform()->setLocalPosition({1, 2, 3});
    auto* counter = inner->AddComponent<Counter>();
    counter->updates = 7;
    auto* link = root->AddComponent<Linker>();
    link->target = inner;
    link->counter = counter;
    link->list = {Ref<Transform>(inner->transform()), Ref<Transform>(outside->transform())};
    link->value = 42;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "root(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    auto* l2 = copy->GetComponent<Linker>();
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->value, 42);
    GameObject* inner2 = copy->transform()->Find("inner")->gameObject();
    EXPECT_NE(inner2, inner);
    // Must be the copied child, not the original: a reference left on inner would tie the copy to
    // the source tree.
    EXPECT_EQ(l2->target.get(), inner2);
    EXPECT_EQ(l2->counter.get(), inner2->GetComponent<Counter>());
    EXPECT_EQ(inner2->GetComponent<Counter>()->updates, 7);
    EXPECT_EQ(l2->list[0].get(), inner2->transform());
    EXPECT_EQ(l2->list[1].get(), outside->transform());
    EXPECT_EQ(inner2->transform()->localPosition(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, PrefabAssetsNeverWakeButTheirCopiesDo) {
    GameObject* prefab;
    {
        AssetScope asset;
        prefab = GameObject::Create("prefab");
        // The tag is assigned after AddComponent. On a live object Awake would already have logged
        // the default "p" by then, but inside the AssetScope nothing runs.
        prefab->AddComponent<Probe>()->tag = "prefab";
    }
    EXPECT_FALSE(prefab->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("prefab"), nullptr);
    EXPECT_TRUE(g_calls.empty());
    GameObject* copy = Instantiate(prefab);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"prefab.Awake", "prefab.OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsObjectsThatSurviveLoads) {
    Engine::Get().SetSceneBuilder(
        [](int index) { GameObject::Create("scene" + std::to_string(index)); });
    Engine::Get().LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> old(GameObject::Find("scene0"));
    auto op = Engine::Get().LoadSceneAsync(1);
    // Holds the load just short of its end: progress rests at 0.9 and the old scene stays alive,
    // however many frames pass. Once the flag is set again, a single frame completes the switch.
    op->allowSceneActivation = false;
    h.Step(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(old);
    op->allowSceneActivation = true;
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("scene1"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(Engine::Get().activeScene(), 1);
}

TEST_F(LifecycleTest, FindByPathAndName) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform(), false);
    // Transform::Find takes a path relative to its own object and does find the inactive c, unlike
    // GameObject::Find below.
    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("/a/b"), b);
    EXPECT_EQ(GameObject::Find("c"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(a->transform()->Find("b/x"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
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
    // 1.0 s at 0.02 s a step gives 50 steps. Inside FixedUpdate, Time::deltaTime reads as the
    // fixed step and not the frame's length.
    EXPECT_EQ(f->steps, 50);
    EXPECT_FLOAT_EQ(f->dt, 0.02f);
    Time::setTimeScale(0);
    h.StepSeconds(1.0f);
    // With a time scale of 0 no scaled time passes, so the count stays at 50.
    EXPECT_EQ(f->steps, 50);
}

TEST_F(LifecycleTest, AwakeSeesEveryObjectOfTheTreeWakingWithIt) {
    class Finder : public ComponentOf<Finder> {
      public:
        bool found = false;
        void Awake() override { found = GameObject::Find("later") != nullptr; }
    };
    Finder* inBatch;
    {
        // The batch holds back waking until it goes out of scope. Without it, AddComponent on an
        // active object would run Awake at once, before "later" exists.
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

TEST_F(LifecycleTest, HooksMayAddAndRemoveHooksWhileRunning) {
    std::vector<std::string> calls;
    int second = 0;
    // The lambda captures second by reference, because its id is assigned only after this hook is
    // added. The hook removes its later neighbour in the running phase, then adds 64 hooks so that
    // the engine's storage has to cope with growth during the call.
    const int first = Engine::Get().AddHook(Phase::Tweens, [&] {
        calls.push_back("first");
        Engine::Get().RemoveHook(second);
        for (int i = 0; i < 64; ++i)
            Engine::Get().AddHook(Phase::Render, [] {});
    });
    second = Engine::Get().AddHook(Phase::Tweens, [&] { calls.push_back("second"); });
    h.Step();
    Engine::Get().RemoveHook(first);
    h.Step();
    // One entry for two frames: second was removed before its turn came, and first was removed
    // between the frames.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

}  // namespace

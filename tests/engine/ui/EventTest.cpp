/*
 * Exercises Event's two kinds of calls: listeners added in code, each known by an id, and
 * persistent calls that name a target, a type, a method and a stored argument. SetUp registers the
 * method "Note" for Target, which writes its argument into Target::calls, so the tests can see
 * what a persistent call passed. The cases centre on what happens when listeners, owners or the
 * event itself change or vanish around an Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Event.h"
#include "engine/ui/PersistentCalls.h"

using namespace engine;

namespace {

class Target : public ComponentOf<Target> {
  public:
    std::vector<std::string> calls;
};

class EventTest : public test::EngineTest {
  protected:
    void SetUp() override {
        TypeRegistry::Register<Target>("Target");
        PersistentCalls::Register<Target>("Target", "Note", [](Target& t, const Json& a) {
            // Stores the argument as JSON text, so 5 becomes "5" and a missing argument becomes
            // "none".
            t.calls.push_back(a.is_null() ? "none" : a.dump());
        });
    }
};

TEST_F(EventTest, ListenersRunInOrderAndCanBeRemovedById) {
    Event<int> ev;
    std::vector<int> seen;
    const int a = ev.AddListener([&](int v) { seen.push_back(v); });
    ev.AddListener([&](int v) { seen.push_back(v * 10); });
    ev.Invoke(1);
    EXPECT_TRUE(ev.RemoveListener(a));
    // The id is used up by the first removal, so a second one reports false.
    EXPECT_FALSE(ev.RemoveListener(a));
    ev.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(ev.listenerCount(), 1);
}

TEST_F(EventTest, ListenersRemovedOrAddedDuringInvoke) {
    Event<> ev;
    std::vector<std::string> seen;
    // Captured by reference, because an id is known only once AddListener has returned.
    int second = 0, third = 0;
    ev.AddListener([&] {
        seen.push_back("first");
        ev.RemoveListener(second);  // a later one: not called this time
        ev.AddListener([&] { seen.push_back("added"); });
    });
    second = ev.AddListener([&] { seen.push_back("second"); });
    third = ev.AddListener([&] {
        seen.push_back("third");
        ev.RemoveListener(third);  // itself
    });
    ev.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
    seen.clear();
    ev.Invoke();
    // The second run adds one more listener, but that one again waits for the next Invoke, so
    // "added" appears once.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
    // RemoveAllListeners inside an Invoke stops the rest of it.
    Event<> ev2;
    int later = 0;
    ev2.AddListener([&] { ev2.RemoveAllListeners(); });
    ev2.AddListener([&] { ++later; });
    ev2.Invoke();
    ev2.Invoke();
    EXPECT_EQ(later, 0);
}

TEST_F(EventTest, AnEventDestroyedByItsOwnListenerIsSafe) {
    auto* ev = new Event<>();
    int after = 0;
    ev->AddListener([&] { delete ev; });
    ev->AddListener([&] { ++after; });
    ev->Invoke();
    // The running Invoke finishes its list although the event is gone, unlike RemoveAllListeners,
    // which cuts it short.
    EXPECT_EQ(after, 1);
}

TEST_F(EventTest, ListenersOfDestroyedOwnersAreDropped) {
    GameObject* panel = GameObject::Create("panel");
    auto* owner = panel->AddComponent<Target>();
    Event<> ev;
    int calls = 0;
    // Naming an owner ties the listener to that component's life.
    ev.AddListener(owner, [&] { ++calls; });
    ev.Invoke();
    DestroyImmediate(panel);
    ev.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.listenerCount(), 0);
}

TEST_F(EventTest, PersistentCallsStayThroughRemoveAllAndCopies) {
    GameObject* go = GameObject::Create("controller");
    auto* t = go->AddComponent<Target>();
    Event<bool> ev;
    // The last field chooses the argument: false passes the stored one, here null, and true passes
    // the event's own value.
    ev.AddPersistentCall({Ref<Object>(t), "Target", "Note", Json(), false});
    ev.AddPersistentCall({Ref<Object>(t), "Target", "Note", Json(), true});
    int code = 0;
    ev.AddListener([&](bool) { ++code; });
    ev.RemoveAllListeners();
    ev.Invoke(true);
    EXPECT_EQ(t->calls, (std::vector<std::string>{"none", "true"}));
    EXPECT_EQ(code, 0);
    ev.AddListener([&](bool) { ++code; });
    Event<bool> copy = ev;  // what Instantiate copies: the scene's calls, not code's listeners
    copy.Invoke(false);
    EXPECT_EQ(copy.GetPersistentEventCount(), 2);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(t->calls.back(), "false");
}

TEST_F(EventTest, SceneDataNamesCallsByPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("tip", root->transform());
    auto* t = root->AddComponent<Target>();
    FieldContext ctx;
    ctx.resolve = [&](const std::string& path, const std::type_info&) -> Object* {
        return path == "root" ? root : path == "root/tip" ? child : nullptr;
    };
    Event<> ev;
    FieldCodec<Event<>>::Read(
        Json::parse(R"([{"target": "root", "type": "Target", "method": "Note", "arg": 5},
                        {"target": "root/tip", "method": "SetActive", "arg": false}])"),
        ev, ctx);
    // Targets are bound by these deferred steps, which must run before Invoke.
    for (auto& d : ctx.deferred)
        d();
    ev.Invoke();
    EXPECT_EQ(t->calls, (std::vector<std::string>{"5"}));
    EXPECT_FALSE(child->activeSelf());

    // An unknown method already fails in Read, before any deferred step runs.
    FieldContext bad;
    EXPECT_THROW(
        FieldCodec<Event<>>::Read(
            Json::parse(R"([{"target": "root", "type": "Target", "method": "Nope"}])"), ev, bad),
        LoadError);
}

}  // namespace

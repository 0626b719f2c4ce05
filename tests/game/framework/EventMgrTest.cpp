/*
 * Exercises a static event bus: listeners wrapped by Act are kept per event type and called by
 * Dispatch when the argument types match exactly. Recorder objects append to one shared list, so a
 * test sees who was called, in which order and how often. Misuse does not throw but writes an
 * error line, and the tests compare these lines word for word. Several tests therefore clear the
 * log or the call list between steps, to tie each result to one action.
 */
#include "game/framework/EventMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

using engine::LogLevel;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

namespace {

// RemoveListener and RemoveAllListener share this text. The member is the bare enumerator name,
// without its namespace or type.
std::string Unknown(const std::string& member) {
    return "Attempting to remove listener for type \"" + member +
           "\" but Messenger doesn't know about this event type.";
}

// A plain listener object: records its name on every call.
struct Recorder {
    // Borrowed from the fixture, not owned; the list has to outlive every call made through the
    // recorder.
    std::vector<std::string>* calls;
    std::string name;
    void Hit() { calls->push_back(name); }
    void HitBool(bool b) { calls->push_back(name + (b ? ":true" : ":false")); }
    // Takes no arguments, just like Hit, so the two differ as methods while having the same
    // signature. The identity test relies on that.
    void HitConst() const { calls->push_back(name + ":const"); }
};

class EventMgrTest : public engine::test::EngineTest {
  protected:
    std::vector<std::string> calls;
    // All three write to the same list, so its entries give the order across listeners and not
    // just a count for each.
    Recorder a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};

    std::vector<std::string> Errors() { return h.log().Texts(LogLevel::Error); }
};

TEST_F(EventMgrTest, DispatchWithoutListenersDoesNothingAndLogsNothing) {
    // Each value is tried with no argument, one and four. Having no subscriber is an ordinary
    // state, so nothing may be logged at any level, errors or otherwise.
    for (int v = 1; v <= 13; ++v) {
        const auto type = static_cast<EventType>(v);
        EventMgr::Dispatch(type);
        EventMgr::Dispatch(type, true);
        EventMgr::Dispatch(type, 1, 2.0f, std::string("x"), false);
    }
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(EventMgrTest, RemovingFromAnEventNobodySubscribedNamesTheMember) {
    // Both signatures get the same error: with no listeners there is no signature to compare with,
    // so the unknown event is what gets reported.
    const std::vector<std::function<void()>> removals = {
        [&] { EventMgr::RemoveListener(EventType::ShopReddot, EventMgr::Act(&a, &Recorder::Hit)); },
        [&] {
            EventMgr::RemoveListener(EventType::ShopReddot, EventMgr::Act(&a, &Recorder::HitBool));
        },
        [] { EventMgr::RemoveAllListener(EventType::ShopReddot); },
    };
    for (const auto& remove : removals) {
        // Without this the second pass would see two errors instead of one.
        h.log().Clear();
        remove();
        EXPECT_EQ(Errors(), std::vector<std::string>{Unknown("ShopReddot")});
    }
}

TEST_F(EventMgrTest, RemovingTheOnlyListenerForgetsTheEvent) {
    EventMgr::AddListener(EventType::RefreshStar, EventMgr::Act(&a, &Recorder::Hit));
    // The Act is built anew here and still matches, so callers need not keep the one they
    // subscribed with.
    EventMgr::RemoveListener(EventType::RefreshStar, EventMgr::Act(&a, &Recorder::Hit));
    EXPECT_TRUE(h.log().lines().empty());

    EventMgr::Dispatch(EventType::RefreshStar);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(h.log().lines().empty());

    // Removing the last listener drops the event itself, not just the entry. A second removal is
    // thus an error, while the dispatch above stayed silent.
    EventMgr::RemoveListener(EventType::RefreshStar, EventMgr::Act(&a, &Recorder::Hit));
    EXPECT_EQ(Errors(), std::vector<std::string>{Unknown("RefreshStar")});
}

TEST_F(EventMgrTest, AddingAnotherSignatureIsRefusedAndTheOldListenersStay) {
    EventMgr::AddListener(EventType::RefreshDiamond, EventMgr::Act(&a, &Recorder::Hit));
    // The first listener fixes the signature of the event type. This one is turned away, and the
    // dispatch below still reaches a.
    EventMgr::AddListener(EventType::RefreshDiamond, EventMgr::Act(&b, &Recorder::HitBool));
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Attempting to add listener with inconsistent signature for event type "
                            "RefreshDiamond. Current listeners have type Act and listener being "
                            "added has type Act<bool>"});
    EventMgr::Dispatch(EventType::RefreshDiamond);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST_F(EventMgrTest, RemovingWithAnotherSignatureIsRefusedAndTheListStays) {
    EventMgr::AddListener(EventType::RewardVideoState, EventMgr::Act(&a, &Recorder::HitBool));
    // Same object but another argument list: the signature check reports the mismatch, and the
    // bool listener stays subscribed.
    EventMgr::RemoveListener(EventType::RewardVideoState, EventMgr::Act(&a, &Recorder::Hit));
    EXPECT_EQ(Errors(),
              std::vector<std::string>{
                  "Attempting to remove listener with inconsistent signature for event type "
                  "RewardVideoState. Current listeners have type Act<bool> and listener being "
                  "removed has type Act"});
    EventMgr::Dispatch(EventType::RewardVideoState, true);
    EXPECT_EQ(calls, std::vector<std::string>{"a:true"});
}

TEST_F(EventMgrTest, DispatchWithAnotherSignatureCallsNobody) {
    struct Case {
        const char* what;
        std::function<void()> subscribe;
        std::function<void()> dispatch;
    };
    // The last case matters because C++ would turn an int into a bool without complaint. The bus
    // compares the types and does not convert.
    const std::vector<Case> cases = {
        {"bool dispatch to Act listeners",
         [&] { EventMgr::AddListener(EventType::ShopReddot, EventMgr::Act(&a, &Recorder::Hit)); },
         [] { EventMgr::Dispatch(EventType::ShopReddot, true); }},
        {"plain dispatch to Act<bool> listeners",
         [&] {
             EventMgr::AddListener(EventType::ShopReddot, EventMgr::Act(&a, &Recorder::HitBool));
         },
         [] { EventMgr::Dispatch(EventType::ShopReddot); }},
        {"int dispatch to Act<bool> listeners",
         [&] {
             EventMgr::AddListener(EventType::ShopReddot, EventMgr::Act(&a, &Recorder::HitBool));
         },
         [] { EventMgr::Dispatch(EventType::ShopReddot, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's listeners; otherwise the Act<bool> of the second case would be
        // refused against the Act of the first. On the first pass the event is still unknown and
        // this call logs an error, so the log is cleared only after it.
        EventMgr::RemoveAllListener(EventType::ShopReddot);
        c.subscribe();
        h.log().Clear();
        calls.clear();
        c.dispatch();
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(Errors(), std::vector<std::string>{"no such event type ShopReddot"});
    }
}

TEST_F(EventMgrTest, SignatureNamesTellArgumentListsApart) {
    EXPECT_EQ(EventMgr::SignatureName<>(), "Act");
    EXPECT_EQ(EventMgr::SignatureName<bool>(), "Act<bool>");
    EXPECT_EQ((EventMgr::SignatureName<int, std::string>()), "Act<int, std::string>");
    // Reference and const are part of the name. The typeid operator ignores both, so a name taken
    // from it alone would make these two equal.
    EXPECT_NE(EventMgr::SignatureName<const std::string&>(),
              EventMgr::SignatureName<std::string>());
}

TEST_F(EventMgrTest, UpToFourArgumentsReachTheListener) {
    struct Four {
        std::string seen;
        void On(int i, std::string s, float f, bool b) {
            seen = std::to_string(i) + s + std::to_string(f) + (b ? "T" : "F");
        }
    } four;
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&four, &Four::On));
    // The arguments have to carry the listener's exact types, hence the explicit std::string and
    // the f suffix.
    EventMgr::Dispatch(EventType::Test, 7, std::string("x"), 0.5f, true);
    // std::to_string prints a float with six decimals, so the parts are 7, x, 0.500000 and T.
    EXPECT_EQ(four.seen, "7x0.500000T");
    // A double where the listeners take a float is another signature.
    EventMgr::Dispatch(EventType::Test, 7, std::string("x"), 0.5, true);
    EXPECT_EQ(Errors(), std::vector<std::string>{"no such event type Test"});
}

TEST_F(EventMgrTest, ListenersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    EventMgr::AddListener(EventType::RefreshDiamond, EventMgr::Act(&a, &Recorder::Hit));
    EventMgr::AddListener(EventType::RefreshDiamond, EventMgr::Act(&b, &Recorder::Hit));
    // The same listener a second time is neither merged nor refused; it gets its own place at the
    // end.
    EventMgr::AddListener(EventType::RefreshDiamond, EventMgr::Act(&a, &Recorder::Hit));
    EventMgr::Dispatch(EventType::RefreshDiamond);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    // One removal takes back the last occurrence only.
    calls.clear();
    EventMgr::RemoveListener(EventType::RefreshDiamond, EventMgr::Act(&a, &Recorder::Hit));
    EventMgr::Dispatch(EventType::RefreshDiamond);
    // The order tells which entry went: dropping the first of a, b, a would have left b, a.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(EventMgrTest, ListenerIdentityIsTheObjectAndTheMethod) {
    EventMgr::AddListener(EventType::RefreshStar, EventMgr::Act(&a, &Recorder::Hit));
    // Same method on another object, another method on the same object: neither is the listener.
    EventMgr::RemoveListener(EventType::RefreshStar, EventMgr::Act(&b, &Recorder::Hit));
    // HitConst passes the signature check because it takes no arguments either, so only the method
    // itself can tell it apart from Hit.
    EventMgr::RemoveListener(EventType::RefreshStar, EventMgr::Act(&a, &Recorder::HitConst));
    // Removing a stranger from a known event is silent, unlike removing from an unknown event or
    // with another signature.
    EXPECT_TRUE(h.log().lines().empty());
    EventMgr::Dispatch(EventType::RefreshStar);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

// A free function cannot reach the fixture's call list, so it throws when called with true, and
// the logged message serves as proof of the call.
void FreeListener(bool ready) {
    if (ready) throw std::runtime_error("free listener reached");
}

TEST_F(EventMgrTest, FreeFunctionsAreListenersToo) {
    EventMgr::AddListener(EventType::RewardVideoState, EventMgr::Act(&FreeListener));
    EventMgr::Dispatch(EventType::RewardVideoState, true);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{
                  "A listener of event type RewardVideoState failed: free listener reached"});
    // Shows that function pointers compare equal on removal: the event is forgotten afterwards,
    // which the unknown-event error below confirms.
    EventMgr::RemoveListener(EventType::RewardVideoState, EventMgr::Act(&FreeListener));
    // Drops the error left by the throwing dispatch, so that only the one from RemoveAllListener
    // is compared.
    h.log().Clear();
    EventMgr::RemoveAllListener(EventType::RewardVideoState);
    EXPECT_EQ(Errors(), std::vector<std::string>{Unknown("RewardVideoState")});
}

TEST_F(EventMgrTest, ChangesDuringADispatchTakeEffectFromTheNextOne) {
    struct Churner {
        std::vector<std::string>* calls;
        Recorder* later;
        Recorder* added;
        // Changes the list under dispatch in three ways: it takes out itself, takes out a listener
        // whose turn has not come yet, and adds a new one.
        void Run() {
            calls->push_back("churn");
            EventMgr::RemoveListener(EventType::Test, EventMgr::Act(this, &Churner::Run));
            EventMgr::RemoveListener(EventType::Test, EventMgr::Act(later, &Recorder::Hit));
            EventMgr::AddListener(EventType::Test, EventMgr::Act(added, &Recorder::Hit));
        }
    } churner{&calls, &b, &c};
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&a, &Recorder::Hit));
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&churner, &Churner::Run));
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&b, &Recorder::Hit));

    // A dispatch works through the listeners present when it began: b still runs although churn
    // has just removed it, and c does not run yet. The next dispatch sees a and c.
    EventMgr::Dispatch(EventType::Test);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "churn", "b"}));
    calls.clear();
    EventMgr::Dispatch(EventType::Test);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(EventMgrTest, ListenerRemovingTheWholeEventDoesNotCutTheDispatch) {
    struct Dropper {
        std::vector<std::string>* calls;
        // Removes the event while its own dispatch is running, with a still waiting for its turn.
        void Run() {
            calls->push_back("drop");
            EventMgr::RemoveAllListener(EventType::Test);
        }
    } dropper{&calls};
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&dropper, &Dropper::Run));
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&a, &Recorder::Hit));
    EventMgr::Dispatch(EventType::Test);
    // The first dispatch gives drop and then a. By this second one the event is gone, so the list
    // must not grow.
    EventMgr::Dispatch(EventType::Test);
    EXPECT_EQ(calls, (std::vector<std::string>{"drop", "a"}));
}

TEST_F(EventMgrTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    struct Thrower {
        void Run() { throw std::runtime_error("boom"); }
    } thrower;
    // The thrower goes first on purpose: the call of a afterwards proves that the exception did
    // not end the dispatch.
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&thrower, &Thrower::Run));
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&a, &Recorder::Hit));
    EventMgr::Dispatch(EventType::Test);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_EQ(Errors(), std::vector<std::string>{"A listener of event type Test failed: boom"});
}

// A component that subscribes in Awake and takes the same object and method pair back in
// OnDestroy. With unsubscribe set to false it leaves its entry in the bus when it dies.
class BusListener : public engine::ComponentOf<BusListener> {
  public:
    int hits = 0;
    bool unsubscribe = true;
    void Awake() override {
        EventMgr::AddListener(EventType::RefreshStar, EventMgr::Act(this, &BusListener::OnStar));
    }
    void OnDestroy() override {
        if (unsubscribe)
            EventMgr::RemoveListener(EventType::RefreshStar,
                                     EventMgr::Act(this, &BusListener::OnStar));
    }
    void OnStar() { ++hits; }
};

TEST_F(EventMgrTest, ComponentTakesBackExactlyWhatItSubscribed) {
    auto* first = engine::GameObject::Create("first")->AddComponent<BusListener>();
    auto* second = engine::GameObject::Create("second")->AddComponent<BusListener>();
    EventMgr::Dispatch(EventType::RefreshStar);
    // Only the entry of first may go, even though both components subscribed the same method. From
    // here on the pointer first must not be used.
    engine::Destroy(first->gameObject());
    // Gives the destruction a frame to take place before the next dispatch.
    h.Step();
    EventMgr::Dispatch(EventType::RefreshStar);
    // One hit from each dispatch: losing its entry together with first would leave 1.
    EXPECT_EQ(second->hits, 2);

    engine::Destroy(second->gameObject());
    h.Step();
    // The unknown-event error proves that the two OnDestroy calls have emptied the event between
    // them.
    EventMgr::RemoveAllListener(EventType::RefreshStar);
    EXPECT_EQ(Errors(), std::vector<std::string>{Unknown("RefreshStar")});
}

TEST_F(EventMgrTest, ListenerOfADestroyedComponentIsSkipped) {
    auto* leaky = engine::GameObject::Create("leaky")->AddComponent<BusListener>();
    // Makes OnDestroy skip the removal, so the bus is left with an entry for a dead component.
    leaky->unsubscribe = false;
    // Subscribed after the leaky one, so its call shows that a skipped entry does not stop the
    // rest.
    EventMgr::AddListener(EventType::RefreshStar, EventMgr::Act(&a, &Recorder::Hit));
    engine::DestroyImmediate(leaky->gameObject());
    EventMgr::Dispatch(EventType::RefreshStar);  // would touch freed memory without the id check
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST_F(EventMgrTest, EngineResetEmptiesTheTable) {
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&a, &Recorder::Hit));
    engine::ResetAll();
    EventMgr::Dispatch(EventType::Test);
    EXPECT_TRUE(calls.empty());
    // A listener with another signature is accepted without error, so the reset forgot the old
    // signature along with the listeners.
    EventMgr::AddListener(EventType::Test, EventMgr::Act(&a, &Recorder::HitBool));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace

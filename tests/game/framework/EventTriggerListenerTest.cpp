/*
 * Checks a component that passes pointer events on to callbacks stored in its fields, each of
 * which may be unset. A test obtains the component through Add, fills in callbacks and calls the
 * On... handlers directly, with no event system in between. A click feeds two callbacks, onClick
 * and then onEventClick, so that handler has an order to keep and must cope with the first
 * callback destroying the element.
 */
#include "game/framework/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

using engine::GameObject;
using engine::PointerEventData;
using Script::Utils::EventTriggerListener;

namespace {

class EventTriggerListenerTest : public engine::test::EngineTest {
  protected:
    void SetUp() override { element = GameObject::Create("button"); }

    // Every callback notes its own name and the event position it was given.
    void RecordAll(EventTriggerListener& l) {
        // Holds the addresses of the fields, so one loop can wire them all and each callback
        // reports the name paired with its field.
        const std::vector<std::pair<EventTriggerListener::EventCallback*, std::string>> fields = {
            {&l.onClick, "onClick"},         {&l.onEventClick, "onEventClick"},
            {&l.onDown, "onDown"},           {&l.onEnter, "onEnter"},
            {&l.onExit, "onExit"},           {&l.onUp, "onUp"},
            {&l.onSelect, "onSelect"},       {&l.onUpdateSelect, "onUpdateSelect"},
            {&l.onBeginDrag, "onBeginDrag"}, {&l.onDrag, "onDrag"},
            {&l.onEndDrag, "onEndDrag"},
        };
        // The name is captured by copy because the list it comes from ends with this function,
        // while the callbacks live on in the listener. The init capture is also needed since C++17
        // lambdas cannot capture a structured binding directly.
        for (const auto& [field, name] : fields)
            *field = [this, name = name](PointerEventData& e) {
                calls.push_back(name + "@" + std::to_string(static_cast<int>(e.position.x)));
            };
    }

    GameObject* element = nullptr;
    std::vector<std::string> calls;
};

TEST_F(EventTriggerListenerTest, AddReturnsTheExistingListener) {
    EventTriggerListener* first = EventTriggerListener::Add(element->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EventTriggerListener::Add(element->transform()), first);
    // The equal pointer alone would not reveal a second component added on the side.
    EXPECT_EQ(element->GetComponents<EventTriggerListener>().size(), 1u);
    EXPECT_EQ(EventTriggerListener::Add(nullptr), nullptr);
}

TEST_F(EventTriggerListenerTest, EachEventReachesItsCallback) {
    EventTriggerListener* l = EventTriggerListener::Add(element->transform());
    RecordAll(*l);
    const std::vector<std::pair<std::function<void(PointerEventData&)>, std::vector<std::string>>>
        cases = {
            {[&](PointerEventData& e) { l->OnPointerClick(e); }, {"onClick@7", "onEventClick@7"}},
            {[&](PointerEventData& e) { l->OnPointerDown(e); }, {"onDown@7"}},
            {[&](PointerEventData& e) { l->OnPointerEnter(e); }, {"onEnter@7"}},
            {[&](PointerEventData& e) { l->OnPointerExit(e); }, {"onExit@7"}},
            {[&](PointerEventData& e) { l->OnPointerUp(e); }, {"onUp@7"}},
            {[&](PointerEventData& e) { l->OnSelect(e); }, {"onSelect@7"}},
            {[&](PointerEventData& e) { l->OnUpdateSelected(e); }, {"onUpdateSelect@7"}},
            {[&](PointerEventData& e) { l->OnBeginDrag(e); }, {"onBeginDrag@7"}},
            {[&](PointerEventData& e) { l->OnDrag(e); }, {"onDrag@7"}},
            {[&](PointerEventData& e) { l->OnEndDrag(e); }, {"onEndDrag@7"}},
        };
    for (const auto& [send, expected] : cases) {
        calls.clear();
        PointerEventData e;
        // The two coordinates differ, so mixing up the axes would record @9 instead of @7.
        e.position = {7, 9};
        send(e);
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(EventTriggerListenerTest, UnsetCallbacksAreSkipped) {
    EventTriggerListener* l = EventTriggerListener::Add(element->transform());
    // Only the second click callback is set: the empty onClick before it must be passed over
    // without ending the click.
    l->onEventClick = [&](PointerEventData&) { calls.push_back("onEventClick"); };
    PointerEventData e;
    l->OnPointerClick(e);
    // Calling an empty std::function throws, so merely getting through these calls is part of the
    // test.
    l->OnPointerDown(e);
    l->OnEndDrag(e);
    EXPECT_EQ(calls, std::vector<std::string>{"onEventClick"});
}

TEST_F(EventTriggerListenerTest, ClickThatDestroysTheElementEndsThere) {
    EventTriggerListener* l = EventTriggerListener::Add(element->transform());
    l->onClick = [&](PointerEventData&) {
        calls.push_back("onClick");
        // Clears the field whose callable is running. The next line still needs the captures to
        // reach element, so the handler must call something that outlives the field.
        l->onClick = nullptr;  // replaced while running
        // Takes the listener down together with its element, so after onClick returns the handler
        // may no longer read onEventClick.
        engine::DestroyImmediate(element);
    };
    l->onEventClick = [&](PointerEventData&) { calls.push_back("onEventClick"); };
    PointerEventData e;
    l->OnPointerClick(e);
    EXPECT_EQ(calls, std::vector<std::string>{"onClick"});
}

TEST_F(EventTriggerListenerTest, CopiedElementStartsWithoutCallbacks) {
    EventTriggerListener* l = EventTriggerListener::Add(element->transform());
    RecordAll(*l);
    // The copy gets its own listener component but no callbacks. Had they come along, they would
    // still write to this test's list.
    GameObject* copy = engine::Instantiate(element);
    auto* copied = copy->GetComponent<EventTriggerListener>();
    ASSERT_NE(copied, nullptr);
    PointerEventData e;
    copied->OnPointerClick(e);
    copied->OnDrag(e);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

/*
 * Sends synthetic pointer moves, presses, clicks and drags through the event system and checks
 * which object receives them and in which order. RoutingTest builds images and buttons under the
 * root canvas, while Recorder and Dragger components append "name.event" strings to one shared
 * vector, so the order across objects can be compared. Apart from the test that changes the
 * resolution, the screen is 1080 x 1920: the pixel (540, 960) is the canvas centre, and canvas
 * offsets add to it one for one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;
using engine::test::UiTest;

namespace {

// Records every pointer event it gets, by name.
struct Noter {
    // Not owned. Until Record or RecordDrags points it at the fixture's vector, the component
    // stays silent.
    std::vector<std::string>* log = nullptr;
    void Note(const std::string& who, const char* what) {
        if (log) log->push_back(who + "." + what);
    }
};

// Has no drag handlers, so an object can record presses without becoming a drag target. Dragger
// adds those separately.
class Recorder : public ComponentOf<Recorder>,
                 public Noter,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    void OnPointerDown(PointerEventData&) override { Note(name(), "down"); }
    void OnPointerUp(PointerEventData&) override { Note(name(), "up"); }
    void OnPointerClick(PointerEventData&) override { Note(name(), "click"); }
    void OnPointerEnter(PointerEventData&) override { Note(name(), "enter"); }
    void OnPointerExit(PointerEventData&) override { Note(name(), "exit"); }
};

class Dragger : public ComponentOf<Dragger>,
                public Noter,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    void OnBeginDrag(PointerEventData&) override { Note(name(), "begin"); }
    void OnDrag(PointerEventData&) override { Note(name(), "drag"); }
    void OnEndDrag(PointerEventData&) override { Note(name(), "end"); }
};

class RoutingTest : public UiTest {
  protected:
    // The button shares its object with the image that catches the pointer. The listener keeps the
    // clicks pointer, so the counter must outlive every click sent to the button.
    Button* MakeButton(const std::string& n, Transform* parent, Vec2 pos, Vec2 size, int* clicks) {
        Image* img = ImageBox(n, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Record(GameObject* go) { go->AddComponent<Recorder>()->log = &events; }
    void RecordDrags(GameObject* go) { go->AddComponent<Dragger>()->log = &events; }
    std::vector<std::string> events;
};

TEST_F(RoutingTest, ClickGoesToTheTopmostElementOnly) {
    int under = 0, over = 0;
    // Both squares share a centre. The upper one reaches 50 units out and the lower one 150, so a
    // point 120 to the right touches only the lower one.
    Button* below = MakeButton("below", root(), {0, 0}, {300, 300}, &under);
    Button* above = MakeButton("above", root(), {0, 0}, {100, 100}, &over);
    // Click aims at the object's centre and tells whether that object took the click. Whatever
    // lies on top there still gets it, which is why the failed click on the covered button below
    // raises over to 2.
    EXPECT_TRUE(es().Click(above->gameObject()));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // The covered button's centre is under the later sibling: it is not reached.
    EXPECT_FALSE(es().Click(below->gameObject()));
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 2);
    // Off the cover it is reached.
    EXPECT_EQ(es().ClickAt({540 + 120, 960}), below->gameObject());
    EXPECT_EQ(under, 1);
    // Reordering puts it on top.
    below->transform()->SetAsLastSibling();
    EXPECT_TRUE(es().Click(below->gameObject()));
    EXPECT_EQ(under, 2);
}

TEST_F(RoutingTest, DeeperChildrenDrawOnTopAndRouteToTheirButton) {
    int panelClicks = 0, buttonClicks = 0;
    Button* panel = MakeButton("panel", root(), {0, 0}, {400, 400}, &panelClicks);
    Button* b = MakeButton("btn", panel->transform(), {0, 0}, {100, 50}, &buttonClicks);
    // The label covers the button's centre, but it is the button's own child.
    ImageBox("label", b->transform(), {0, 0}, {80, 30});
    EXPECT_TRUE(es().Click(b->gameObject()));
    EXPECT_EQ(buttonClicks, 1);
    // The click climbs from the hit object to the nearest handler and stops there, so the panel
    // further up gets nothing.
    EXPECT_EQ(panelClicks, 0);
    // The hit is the label; the click went up to its button.
    EXPECT_EQ(es().RaycastTop({540, 960})->name(), "label");
    // A label that is no raycast target is looked through.
    b->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->raycastTarget = false;
    // RaycastTop names the object hit, not the one that would handle a click.
    EXPECT_EQ(es().RaycastTop({540, 960}), b->gameObject());
}

TEST_F(RoutingTest, CanvasGroupsBlockingAndInteractable) {
    int backClicks = 0, frontClicks = 0;
    MakeButton("back", root(), {0, 0}, {300, 300}, &backClicks);
    Button* front = MakeButton("front", root(), {0, 0}, {300, 300}, &frontClicks);
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();

    // Front covers back completely, so a click can reach back only if the group lets the pointer
    // through.
    group->blocksRaycasts = false;
    es().ClickAt({540, 960});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);

    group->blocksRaycasts = true;
    group->interactable = false;
    // It still catches the pointer, but a non-interactable button does nothing.
    es().ClickAt({540, 960});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    // The group alone disables the button here: its own interactable flag has not been touched
    // yet.
    EXPECT_EQ(front->currentSelectionState(), Selectable::SelectionState::Disabled);

    // The group and the button must both be interactable. With the group on again, the button's
    // own flag decides.
    group->interactable = true;
    front->setInteractable(false);
    es().ClickAt({540, 960});
    EXPECT_EQ(frontClicks, 0);
    front->setInteractable(true);
    es().ClickAt({540, 960});
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(RoutingTest, InactiveObjectsAndHigherCanvasesAreRespected) {
    int clicks = 0;
    Button* b = MakeButton("b", root(), {0, 0}, {200, 200}, &clicks);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(es().Click(b->gameObject()));
    // The button is the only element built so far, so hiding it leaves nothing to hit.
    EXPECT_EQ(es().RaycastTop({540, 960}), nullptr);
    b->gameObject()->SetActive(true);

    GameObject* overlay = GameObject::Create<RectTransform>("Overlay");
    auto* oc = overlay->AddComponent<Canvas>();
    oc->sortingOrder = 5;
    // The shade has no click handler but still blocks the button, because a raycast target takes
    // the pointer whether or not anything handles it.
    ImageBox("shade", overlay->transform(), {0, 0}, {1080, 1920});
    EXPECT_FALSE(es().Click(b->gameObject()));
    EXPECT_EQ(clicks, 0);
    oc->sortingOrder = -1;  // now below the main canvas
    EXPECT_TRUE(es().Click(b->gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, MasksClipTheirChildren) {
    int clicks = 0;
    RectTransform* view = Box("view", root(), {0, 0}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    // The mask covers y from -100 to 100 and the row 250 to 350, so the row's centre is clipped
    // away.
    Button* outside = MakeButton("row", view, {0, 300}, {200, 100}, &clicks);
    EXPECT_FALSE(es().Click(outside->gameObject()));
    // Now the row spans y from 10 to 110. Its centre is inside the mask, a point at 95 is in both,
    // and a point at 105 is in the row but past the mask.
    outside->GetComponent<RectTransform>()->setAnchoredPosition({0, 60});
    EXPECT_TRUE(es().Click(outside->gameObject()));
    // The part sticking out of the mask is not there for the pointer.
    EXPECT_EQ(es().RaycastTop({540, 960 + 105}), nullptr);
    EXPECT_NE(es().RaycastTop({540, 960 + 95}), nullptr);
}

TEST_F(RoutingTest, EnterAndExitFollowThePointer) {
    Image* a = ImageBox("a", root(), {-200, 0}, {100, 100});
    Image* child = ImageBox("child", a->transform(), {0, 0}, {50, 50});
    Image* b = ImageBox("b", root(), {200, 0}, {100, 100});
    Record(a->gameObject());
    Record(child->gameObject());
    Record(b->gameObject());
    // This is x = -160 on the canvas: inside a, which ends at -150, but past the child, which ends
    // at -175.
    es().PointerMove({540 - 200 + 40, 960});
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter"}));
    events.clear();
    es().PointerMove({540 - 200, 960});  // into the child: a stays entered
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"child.enter"}));
    events.clear();
    es().PointerMove({540 + 200, 960});
    h.Step();
    // Exits run from the innermost object outwards, and all of them come before the enter on the
    // new object.
    EXPECT_EQ(events, (std::vector<std::string>{"child.exit", "a.exit", "b.enter"}));
    events.clear();
    es().PointerLeave();
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"b.exit"}));
}

TEST_F(RoutingTest, ButtonStatesTintItsGraphic) {
    int clicks = 0;
    Button* b = MakeButton("b", root(), {0, 0}, {100, 100}, &clicks);
    Image* img = b->GetComponent<Image>();
    es().PointerMove({540, 960});
    es().PointerDown({540, 960});
    h.Step();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(img->tint(), b->colors.pressedColor);
    EXPECT_EQ(img->color, Color::White());  // the game's own colour is untouched
    es().PointerUp({540, 960});
    h.Step();
    EXPECT_EQ(clicks, 1);
    // After a release over the button it stays Selected, although the pointer still hovers over
    // it.
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);

    auto pressed = std::make_shared<Sprite>();
    b->transition = Selectable::Transition::SpriteSwap;
    // The second slot is the sprite for the pressed state.
    b->spriteState = SpriteState{nullptr, pressed, nullptr, nullptr};
    es().PointerDown({540, 960});
    h.Step();
    EXPECT_EQ(img->activeSprite(), pressed);
    es().PointerUp({540, 960});
    h.Step();
    // The swap goes through overrideSprite and is undone by clearing it, so the image's own sprite
    // is never replaced.
    EXPECT_EQ(img->overrideSprite, nullptr);
}

TEST_F(RoutingTest, ReleaseElsewhereIsNoClickButTheUpReturnsToThePress) {
    Image* a = ImageBox("a", root(), {0, 0}, {100, 100});
    Record(a->gameObject());
    es().PointerDown({540, 960});
    // The release is 300 pixels up, far beyond the image's half height of 50. The pointer leaves
    // before the button goes up, hence exit before up, and no click follows.
    es().PointerUp({540 + 5, 960 + 300});
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "a.down", "a.exit", "a.up"}));
}

TEST_F(RoutingTest, DragPastTheThresholdCancelsTheClick) {
    Image* a = ImageBox("a", root(), {0, 0}, {300, 300});
    Record(a->gameObject());
    RecordDrags(a->gameObject());
    es().Drag({540, 960}, {540, 960 + 5}, 2);  // under the threshold: a click
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "a.down", "a.up", "a.click"}));
    events.clear();
    // Three moves of 20 pixels each. The first already passes the threshold, so begin and the
    // first drag come from the same move. There is no enter because the pointer never left the
    // image after the first gesture, and up comes before end.
    es().Drag({540, 960}, {540 + 60, 960}, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"a.down", "a.begin", "a.drag", "a.drag", "a.drag",
                                                "a.up", "a.end"}));
}

TEST_F(RoutingTest, PointerOverInterface) {
    ImageBox("a", root(), {0, 0}, {100, 100});
    // The root canvas covers this corner too, but a canvas without a graphic there does not count
    // as interface under the pointer.
    es().PointerMove({10, 10});
    h.Step();
    EXPECT_FALSE(es().IsPointerOverGameObject());
    es().PointerMove({540, 960});
    h.Step();
    EXPECT_TRUE(es().IsPointerOverGameObject());
}

TEST_F(RoutingTest, ScreenCentreFollowsTheCanvasScale) {
    Screen::SetResolution(540, 960, true);
    h.Step();
    RectTransform* r = Box("r", root(), {100, -200}, {10, 10});
    const auto c = es().ScreenCenterOf(r->gameObject());
    ASSERT_TRUE(c.has_value());
    // At a scale of 0.5 the offset (100, -200) becomes (50, -100) pixels from the screen centre
    // (270, 480).
    EXPECT_NEAR(c->x, 270 + 50, 1e-3f);
    EXPECT_NEAR(c->y, 480 - 100, 1e-3f);
    // With no canvas above it, a RectTransform has no place on the screen, so the result is empty.
    GameObject* loose = GameObject::Create<RectTransform>("loose");
    EXPECT_FALSE(es().ScreenCenterOf(loose).has_value());
}

TEST_F(RoutingTest, AListenerThatDestroysTheButtonIsSafe) {
    int clicks = 0;
    Button* b = MakeButton("b", root(), {0, 0}, {100, 100}, &clicks);
    GameObject* go = b->gameObject();
    // Runs after the counting listener and destroys the button while its click is still being
    // delivered. From then on go dangles and must not be used.
    b->onClick.AddListener([go] { DestroyImmediate(go); });
    es().Click(go);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(es().RaycastTop({540, 960}), nullptr);
    // Runs one more frame after the object that was pressed and clicked is gone.
    h.Step();
}

}  // namespace

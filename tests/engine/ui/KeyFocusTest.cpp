// The keyboard and controller focus: which buttons it can reach, how it moves between them, that
// an open panel takes it and that activating it clicks through the pointer routing.
#include "engine/ui/KeyFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"

using namespace engine;
using engine::focus::Direction;
using engine::test::UiTest;

namespace {

class KeyFocusTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        focus::Clear();
        // The home screen: two buttons on top, one in the middle, one below; one greyed out and
        // one hidden, which the focus never reaches.
        a = MakeButton("a", root(), {-300, 600});
        b = MakeButton("b", root(), {300, 600});
        c = MakeButton("c", root(), {0, 0});
        d = MakeButton("d", root(), {0, -600});
        MakeButton("greyed", root(), {0, 300})->GetComponent<Button>()->setInteractable(false);
        MakeButton("hidden", root(), {0, -300})->SetActive(false);
    }
    GameObject* MakeButton(const std::string& n, Transform* parent, Vec2 pos) {
        Image* img = ImageBox(n, parent, pos, {200, 120});
        img->gameObject()->AddComponent<Button>()->onClick.AddListener(
            [this, n] { clicks.push_back(n); });
        return img->gameObject();
    }
    // A panel over the whole screen (its backdrop takes every click) with two buttons.
    GameObject* OpenPanel() {
        Image* backdrop = ImageBox("panel", root(), {0, 0}, {1080, 1920});
        MakeButton("ok", backdrop->transform(), {-200, 0});
        MakeButton("close", backdrop->transform(), {200, 0});
        return backdrop->gameObject();
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& list) {
        std::vector<std::string> out;
        for (GameObject* go : list)
            out.push_back(go->name());
        return out;
    }
    std::string FocusedName() const {
        GameObject* go = focus::Focused();
        return go ? go->name() : "";
    }

    GameObject *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(KeyFocusTest, MovesBetweenTheReachableButtonsInReadingOrderAndByDirection) {
    EXPECT_EQ(Names(focus::Reachable()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(FocusedName(), "");
    struct Step {
        Direction way;
        const char* then;
    };
    const Step steps[] = {{Direction::Down, "a"},  // no focus yet: the first button
                          {Direction::Right, "b"}, {Direction::Right, "b"},  // nothing further
                          {Direction::Down, "c"},  {Direction::Down, "d"},  {Direction::Down, "d"},
                          {Direction::Up, "c"},    {Direction::Left, "a"},  {Direction::Up, "a"}};
    for (const Step& s : steps) {
        focus::Move(s.way);
        EXPECT_EQ(FocusedName(), s.then);
    }
    // The frame is the focused button's own rect, in screen pixels.
    const auto frame = focus::FocusFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_NEAR(frame->width, 200, 0.5f);
    EXPECT_NEAR(frame->height, 120, 0.5f);
    EXPECT_NEAR(frame->center().x, 540 - 300, 0.5f);
    EXPECT_NEAR(frame->center().y, 960 + 600, 0.5f);
}

TEST_F(KeyFocusTest, AnOpenPanelTakesTheFocusAndActivatingClicksTheFocusedButton) {
    focus::Move(Direction::Down);
    ASSERT_EQ(FocusedName(), "a");
    EXPECT_TRUE(focus::Activate());
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});

    GameObject* panel = OpenPanel();
    EXPECT_EQ(Names(focus::Reachable()), (std::vector<std::string>{"ok", "close"}));
    EXPECT_EQ(FocusedName(), "") << "a covered button kept the focus";
    EXPECT_FALSE(focus::FocusFrame().has_value());
    EXPECT_FALSE(focus::Activate());
    focus::Move(Direction::Up);
    focus::Move(Direction::Right);
    EXPECT_EQ(FocusedName(), "close");
    EXPECT_TRUE(focus::Activate());
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "close"}));

    panel->SetActive(false);
    EXPECT_EQ(FocusedName(), "");
    focus::Move(Direction::Down);
    EXPECT_EQ(FocusedName(), "a");
}

TEST_F(KeyFocusTest, ShortcutsClickTheirElementOnlyWhenAClickCouldReachIt) {
    EXPECT_FALSE(focus::UseShortcut(focus::Shortcut::First)) << "unset";
    focus::SetShortcut(focus::Shortcut::First, "Canvas/c");
    focus::SetShortcut(focus::Shortcut::Second, "Canvas/hidden");
    EXPECT_TRUE(focus::UseShortcut(focus::Shortcut::First));
    EXPECT_FALSE(focus::UseShortcut(focus::Shortcut::Second));
    OpenPanel();
    EXPECT_FALSE(focus::UseShortcut(focus::Shortcut::First)) << "covered by the panel";
    EXPECT_EQ(clicks, std::vector<std::string>{"c"});
}

}  // namespace

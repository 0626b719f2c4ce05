// Keyboard and game-controller reach through the window's real event queue: the arrow keys and
// the D-pad move a visible focus, Enter and A click the focused button, A with nothing focused
// and the right shoulder fire as the space bar does, X and Y are the game's shortcuts and B goes
// back as Escape does.
#include "engine/backend/InputRouter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/TouchButton.h"

using namespace engine;
using engine::test::Picture;
using engine::test::WindowTest;

namespace {

class InputRouterTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!window) return;
        focus::Clear();
        canvas = AddCanvas();
        GameObject* touchGo = Element("touchScreen", canvas, {0, 0}, {180, 320})->gameObject();
        touchGo->AddComponent<Image>()->color = Color::Clear();
        touch = touchGo->AddComponent<TouchButton>();
        AddButton("left", canvas, {20, 240}, &left);
        AddButton("right", canvas, {120, 240}, &right);
        AddButton("laser", canvas, {70, 100}, &laser);
        focus::SetShortcut(focus::Shortcut::First, "Canvas/laser");
        Draw();
    }
    void AddButton(const std::string& name, Transform* parent, Vec2 pos, int* clicks) {
        GameObject* go = Element(name, parent, pos, {40, 40})->gameObject();
        go->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.9f, 1);
        go->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
    }
    void Key(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
        Draw(2);
    }
    void Pad(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        SDL_PushEvent(&e);
        Draw(2);
    }
    void Press(SDL_GameControllerButton button) {
        Pad(button, true);
        Pad(button, false);
    }
    std::string Focused() const {
        GameObject* go = focus::Focused();
        return go ? go->name() : "";
    }
    // Share of yellow in the two pixels just left of the element at `pos` (40 x 40).
    static double YellowLeftOf(const Picture& p, Vec2 pos) {
        return p.Share(static_cast<int>(pos.x) - 3, static_cast<int>(pos.y) + 4, 2, 32,
                       [](int r, int g, int b) { return r > 200 && g > 170 && b < 80; });
    }

    RectTransform* canvas = nullptr;
    TouchButton* touch = nullptr;
    int left = 0, right = 0, laser = 0;
};

TEST_F(InputRouterTest, ArrowKeysMoveAVisibleFocusAndEnterClicksIt) {
    EXPECT_LT(YellowLeftOf(Draw(), {20, 240}), 0.1) << "a frame with nothing focused";
    Key(SDLK_DOWN);
    EXPECT_EQ(Focused(), "left");
    EXPECT_GT(YellowLeftOf(Draw(), {20, 240}), 0.8) << "the focus is not drawn";
    Key(SDLK_RIGHT);
    EXPECT_EQ(Focused(), "right");
    const Picture p = Draw();
    EXPECT_GT(YellowLeftOf(p, {120, 240}), 0.8);
    EXPECT_LT(YellowLeftOf(p, {20, 240}), 0.1) << "the old frame stayed";
    Key(SDLK_RETURN);
    Key(SDLK_DOWN);
    EXPECT_EQ(Focused(), "laser");
    Key(SDLK_KP_ENTER);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(laser, 1);
    EXPECT_EQ(left, 0);
    Key(SDLK_l);  // the first shortcut
    EXPECT_EQ(laser, 2);
    EXPECT_FALSE(touch->isPressed());
}

TEST_F(InputRouterTest, TheControllerMovesAndClicksTheFocusFiresAndUsesTheShortcuts) {
    // Nothing focused: A holds the touch control as long as it is down.
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(touch->isPressed());
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(touch->isPressed());
    // The shoulder fires too, and the fire is held until the last fire button comes up.
    Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    EXPECT_TRUE(touch->isPressed());
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(touch->isPressed());

    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Focused(), "right");
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_FALSE(touch->isPressed()) << "a press that clicked the focus also fired";
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(right, 1);
    Press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(laser, 1);
    Press(SDL_CONTROLLER_BUTTON_Y);  // the second shortcut is unset here
    EXPECT_EQ(left + laser + right, 2);
}

TEST_F(InputRouterTest, BGoesBackByClickingTheTopPanelsCloseButton) {
    int closed = 0, under = 0;
    RectTransform* panel = Element("SettingPanel", canvas, {10, 10}, {160, 300});
    panel->gameObject()->AddComponent<Image>();
    AddButton("music", panel, {60, 140}, &under);
    AddButton("closeBtn", panel, {120, 250}, &closed);
    Draw();
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(), "closeBtn") << "the focus reached past the open panel";
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(under, 0);
}

}  // namespace

// The window's loop: pause, focus and quit notices, input into the interface, screenshots.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>

#include "TestPaths.h"
#include "WindowFixture.h"
#include "engine/backend/InputRouter.h"
#include "engine/backend/MessageBoxView.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"

using namespace engine;
using engine::test::Picture;
using engine::test::WindowTest;

namespace {

// Keeps the notices in the order they arrive, so a test can compare the whole sequence and not
// just whether each one came.
struct Notices : ComponentOf<Notices> {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

// What a drag handler hears: where the drag began, each move, where it ended.
struct DragLog : ComponentOf<DragLog>, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<Vec2> begins, moves, ends;
    void OnBeginDrag(PointerEventData& e) override { begins.push_back(e.pressPosition); }
    void OnDrag(PointerEventData& e) override { moves.push_back(e.position); }
    void OnEndDrag(PointerEventData& e) override { ends.push_back(e.position); }
};

class LoopTest : public WindowTest {
  protected:
    // The event carries this window's ID, so it names the window under test. It only waits in
    // SDL's queue; nothing happens until a frame is drawn.
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window->window().handle());
        SDL_PushEvent(&e);
    }
    // Window coordinates are from the top-left; this window's points are its pixels.
    void PushMouse(Uint32 type, Vec2 renderPoint) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(renderPoint.x);
        // Turns a height from the bottom into one from the top: 30 becomes 290 in a window 320
        // high. It relies on the fixture's height, so it does not fit a window that has been
        // resized.
        e.button.y = kHeight - static_cast<int>(renderPoint.y);
        SDL_PushEvent(&e);
    }
    // Queues press and release together and then draws two frames, so callers can check the
    // outcome as soon as it returns.
    void Click(Vec2 renderPoint) {
        PushMouse(SDL_MOUSEBUTTONDOWN, renderPoint);
        PushMouse(SDL_MOUSEBUTTONUP, renderPoint);
        Draw(2);
    }
    // Only the key code is filled in; scancode, modifiers and the repeat flag stay zero, so each
    // key-down counts as a first press.
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    Button* AddButton(const std::string& name, Transform* parent, Vec2 pos, int* clicks) {
        GameObject* go = Element(name, parent, pos, {40, 40})->gameObject();
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The listener keeps the pointer, not the number, so the counter must live as long as the
        // button can be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

}  // namespace

TEST_F(LoopTest, MinimisingStopsGameTimeAndTellsTheGame) {
    auto* n = GameObject::Create("Listener")->AddComponent<Notices>();
    Draw();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Draw();
    // Read after the frame that handled the minimise event, so the three frames that follow must
    // add nothing at all.
    const int frames = Time::frameCount();
    Draw(3);
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_TRUE(Application::isPaused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Draw();
    EXPECT_FALSE(Application::isPaused());
    EXPECT_GT(Time::frameCount(), frames);
    // The notices follow the order of the pushed events: focus goes before the pause, and the
    // resume comes before focus returns.
    EXPECT_EQ(n->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// The loop only ends: the program quits the game afterwards (notice, scene, preferences).
TEST_F(LoopTest, ClosingTheWindowEndsTheLoop) {
    auto* n = GameObject::Create("Listener")->AddComponent<Notices>();
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    std::string error;
    // The quit event is already queued when Run starts, which is what lets Run return instead of
    // looping on. The empty list below shows that the loop itself sends no quit notice.
    EXPECT_EQ(window->Run(&error), 0);
    EXPECT_TRUE(window->closed());
    EXPECT_EQ(n->seen, std::vector<std::string>{});
}

TEST_F(LoopTest, MouseClicksReachButtonsInRenderPixelsFromTheBottomLeft) {
    RectTransform* canvas = AddCanvas();
    int low = 0, high = 0;
    AddButton("Low", canvas, {10, 10}, &low);
    AddButton("High", canvas, {10, 270}, &high);
    Draw();
    // The heights are chosen to catch a missing flip: y = 30 is sent as 290 from the top, and 290
    // taken as a height from the bottom would land on High, which spans 270 to 310.
    Click({30, 30});
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 0);
}

// A held mouse button moved in steps is a drag, as a finger's is (the carousel and the stage
// pages slide on it); the button over which it ends is not clicked.
TEST_F(LoopTest, AMouseDragWithTheButtonHeldReachesTheDragHandler) {
    RectTransform* canvas = AddCanvas();
    GameObject* area = Element("Area", canvas, {0, 0}, {180, 160})->gameObject();
    area->AddComponent<Image>();
    auto* log = area->AddComponent<DragLog>();
    int clicks = 0;
    AddButton("Over", canvas, {120, 200}, &clicks);
    Draw();
    PushMouse(SDL_MOUSEBUTTONDOWN, {20, 40});
    Draw();
    // Six steps run from (40, 80) to (140, 180), with a frame after each so that they are handled
    // one by one. The last lies above the area, which ends at y = 160, yet must still reach its
    // drag handler.
    for (int x = 40; x <= 140; x += 20) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = kHeight - (40 + x);
        SDL_PushEvent(&e);
        Draw();
    }
    PushMouse(SDL_MOUSEBUTTONUP, {140, 220});
    Draw(2);
    ASSERT_EQ(log->begins.size(), 1u);
    // The drag begins at the point of the press, not at the point where the movement was
    // recognised as a drag.
    EXPECT_EQ(log->begins[0], Vec2(20, 40));
    // Four moves are enough out of six steps, so the test does not fix how far the pointer travels
    // before a drag begins.
    ASSERT_GE(log->moves.size(), 4u);
    EXPECT_NE(std::find(log->moves.begin(), log->moves.end(), Vec2(140, 180)), log->moves.end())
        << "each step of the motion is a move of the drag";
    ASSERT_EQ(log->ends.size(), 1u);
    EXPECT_EQ(log->ends[0], Vec2(140, 220));
    // The release at (140, 220) is inside the button, which spans x 120 to 160 and y 200 to 240,
    // but the press was on the area, so it makes no click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(LoopTest, AHalvedRenderSizeStillFillsTheWindowAndTakesClicks) {
    AddCameraAndSun(Color(0, 0, 0, 1));
    AddBox({0, 0, 0}, Vec3(1.5f), Color::Red());
    RectTransform* canvas = AddCanvas();
    int clicks = 0;
    Draw();
    // Rendering drops to 90 x 160 while the window, and so the captured picture, stays 180 x 320.
    Screen::SetResolution(kWidth / 2, kHeight / 2, false);
    AddButton("Corner", canvas, {0, 0}, &clicks);
    const Picture p = Draw();
    EXPECT_EQ(window->presenter().renderWidth(), kWidth / 2);
    ASSERT_EQ(p.width, kWidth);
    EXPECT_GT(
        p.Share(80, 150, 20, 20, [](int r, int g, int b) { return r > 200 && g < 40 && b < 40; }),
        0.95);
    // The button covers 40 render pixels: 80 window pixels.
    Click({70, 70});
    // Window point (70, 70) is render point (35, 35), inside the 40-pixel button. Without the
    // scaling, 70 would miss it.
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoopTest, SpaceHoldsTheTouchScreenWhereNothingCoversIt) {
    RectTransform* canvas = AddCanvas();
    GameObject* touch = Element("touchScreen", canvas, {0, 0}, {180, 320})->gameObject();
    // Fully transparent, yet it must still take the press: being invisible does not remove an
    // image from pointer input.
    touch->AddComponent<Image>()->color = Color::Clear();
    auto* button = touch->AddComponent<TouchButton>();
    // A bar over the lower part, where the grid search starts.
    int barClicks = 0;
    Element("Bar", canvas, {0, 0}, {180, 120})->gameObject()->AddComponent<Image>();
    AddButton("OnBar", canvas, {0, 0}, &barClicks);
    Draw();
    const auto point = backend::InputRouter::TouchScreenPoint();
    ASSERT_TRUE(point);
    // The bar is added after the touch area and lies over it up to y = 120, so a usable point has
    // to be higher. A lower one would press the bar or its button instead.
    EXPECT_GT(point->y, 120);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    Draw(2);
    EXPECT_TRUE(button->isPressed());
    PushKey(SDL_KEYUP, SDLK_SPACE);
    Draw(2);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(barClicks, 0);
}

TEST_F(LoopTest, EscapeClicksTheCloseButtonOfTheTopPanel) {
    RectTransform* canvas = AddCanvas();
    int under = 0, top = 0, other = 0;
    RectTransform* lower = Element("ShopPanel", canvas, {0, 0}, {180, 320});
    lower->gameObject()->AddComponent<Image>();
    AddButton("closeBtn", lower, {0, 0}, &under);
    RectTransform* upper = Element("SettingPanel", canvas, {20, 20}, {140, 280});
    upper->gameObject()->AddComponent<Image>();
    // A button that is not a close button comes first in the upper panel, so picking simply the
    // first button found would raise the wrong counter. The two close buttons are named
    // differently, and both names have to be recognised.
    AddButton("Music", upper, {0, 0}, &other);
    AddButton("CloseButton", upper, {90, 230}, &top);
    Draw();
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Draw(2);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(other, 0);
    // With the upper panel gone, the next Escape reaches the one below.
    upper->gameObject()->SetActive(false);
    // The key is let go before it is pressed again, so the second Escape is a separate press and
    // not one still held.
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Draw(2);
    EXPECT_EQ(under, 1);
}

TEST_F(LoopTest, TypedTextGoesToTheFocusedField) {
    RectTransform* canvas = AddCanvas();
    GameObject* go = Element("Name", canvas, {10, 10}, {160, 40})->gameObject();
    go->AddComponent<Image>();
    auto* field = go->AddComponent<InputField>();
    Draw();
    field->ActivateInputField();
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The last letter takes two bytes in UTF-8, so the text is four bytes long. Backspace, queued
    // behind it, must remove the whole letter and leave "ab", not half of it.
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "abé");
    SDL_PushEvent(&t);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    Draw();
    EXPECT_EQ(field->text(), "ab");
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    Draw();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(LoopTest, MessageBoxTakesThePointerUntilItsOkButtonIsClicked) {
    RectTransform* canvas = AddCanvas();
    int clicks = 0;
    AddButton("Under", canvas, {70, 140}, &clicks);
    Draw();
    MessageBox::Show("tips", "try_again");
    // Lays the box out for the same window size as the one drawn, which gives the test the place
    // of the OK button without fixed numbers.
    const auto view = backend::MessageBoxView::Layout(MessageBox::open().back(), kWidth, kHeight);
    Click({90, 160});  // on the panel, over the button below
    EXPECT_EQ(MessageBox::open().size(), 1u);
    EXPECT_EQ(clicks, 0);
    Click(view.button.center());
    EXPECT_TRUE(MessageBox::open().empty());
    // A dismissed box leaves the open list but stays in the shown one, so a test can still see
    // that it appeared.
    EXPECT_EQ(MessageBox::shown().size(), 1u);
    // The same point as the first click, now with no box in the way: the button spans x 70 to 110
    // and y 140 to 180, so this click counts.
    Click({90, 160});
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoopTest, ScreenshotOfTheStartSceneShowsTheSplash) {
    const std::string file = h.dataFolder() + "/shot.png";
    backend::GameWindowSettings s;
    s.window.width = kWidth;
    s.window.height = kHeight;
    s.window.hidden = true;
    s.screenshot = file;
    s.screenshotAfter = 0.5;
    // Screenshot settings are handed over when a window is opened, so the fixture's window is
    // closed first and a new one takes its place.
    window.reset();
    std::string error;
    window = backend::GameWindow::Open(s, &error);
    ASSERT_TRUE(window) << error;
    // The splash alone: the shipped start scene holds game components the engine does not know.
    Application::setAssetsPath(GAPSHOT_SOURCE_DIR "/tests/engine/testing/data/splash");
    h.LoadScene(0);
    // No quit event is pushed here: the loop ends by itself once the screenshot is taken, and the
    // time check below ties that to half a second.
    ASSERT_EQ(window->Run(&error), 0) << error;
    EXPECT_NEAR(Time::unscaledTime(), 0.5f, 0.02f);

    int w = 0, hgt = 0, n = 0;
    // Asks for four channels whatever the file holds, and the rows come back from the top, so the
    // bytes fit Picture without conversion.
    uint8_t* data = stbi_load(file.c_str(), &w, &hgt, &n, 4);
    ASSERT_NE(data, nullptr) << file;
    Picture p;
    p.width = w;
    p.height = hgt;
    p.rgba.assign(data, data + static_cast<size_t>(w) * hgt * 4);
    stbi_image_free(data);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(hgt, kHeight);
    const auto splash = [](int r, int g, int b) {
        return std::abs(r - 0x1E) < 8 && std::abs(g - 0x3A) < 8 && std::abs(b - 0x5F) < 8;
    };
    EXPECT_GT(p.Share(0, 0, w, hgt, splash), 0.7);
    // The title in white just below the middle, the light-blue diamond above it.
    EXPECT_GT(p.Share(0, hgt / 2 - 40, w, 50,
                      [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; }),
              0.01);
    // At a height of 320 this covers rows 160 to 239, the quarter just above the middle.
    EXPECT_GT(p.Share(0, hgt / 2, w, hgt / 4, [](int r, int, int b) { return b > 200 && r < 180; }),
              0.02);
}

TEST_F(LoopTest, TheScreenFollowsAResizedWindowAsAWhole916PlayArea) {
    AddCameraAndSun(Color(1, 1, 1, 1));
    AddCanvas();
    Draw();
    SDL_SetWindowSize(window->window().handle(), 240, 400);
    Draw(2);
    int w = 0, hgt = 0;
    window->window().DrawableSize(&w, &hgt);
    // A driver may ignore the resize request, and then none of the sizes below would hold, so the
    // test is skipped rather than failed.
    if (w != 240) GTEST_SKIP() << "this video driver does not resize windows";
    // 240 x 400 is wider than 9:16: the play area is 225 x 400 with black bars beside it.
    EXPECT_EQ(Screen::width(), 225);
    EXPECT_EQ(Screen::height(), 400);
    const Picture p = Draw();
    ASSERT_EQ(p.width, 240);
    ASSERT_EQ(p.height, 400);
    auto black = [](int r, int g, int b) { return r + g + b < 10; };
    auto white = [](int r, int g, int b) { return r + g + b > 700; };
    // The 15 spare columns cannot be split evenly. Checking 7 on each side for black and columns 8
    // to 231 for white holds whether the odd column falls left or right.
    EXPECT_GT(p.Share(0, 0, 7, 400, black), 0.99);
    EXPECT_GT(p.Share(233, 0, 7, 400, black), 0.99);
    EXPECT_GT(p.Share(8, 0, 224, 400, white), 0.99);

    // A click at the play area's corner is the render's corner, not the window's.
    int clicks = 0;
    RectTransform* canvas = AddCanvas();
    AddButton("Corner", canvas, {0, 0}, &clicks);
    Draw();
    // Built by hand because PushMouse flips with the fixture's height of 320, not 400. The point
    // is 10 pixels in from the play area's left edge and 10 up from the bottom.
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 7 + 10;
    e.button.y = 400 - 10;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        SDL_PushEvent(&e);
    }
    Draw(2);
    EXPECT_EQ(clicks, 1);
}

// P holds the game (no frames of game time, a notice) until P again; a window that loses focus
// is held until the player resumes it; M mutes.
TEST_F(LoopTest, PHoldsTheGameAndLosingFocusHoldsItUntilThePlayerResumes) {
    Draw();
    PushKey(SDL_KEYDOWN, SDLK_p);
    Draw();
    int frames = Time::frameCount();
    Draw(3);
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_TRUE(window->held());
    ASSERT_EQ(MessageBox::open().size(), 1u);
    // No key-up is sent in between: it is the second key-down that lets go of the hold and closes
    // the notice.
    PushKey(SDL_KEYDOWN, SDLK_p);
    Draw(2);
    EXPECT_FALSE(window->held());
    EXPECT_TRUE(MessageBox::open().empty());
    EXPECT_GT(Time::frameCount(), frames);

    // Must be on before focus is lost. Without it the game goes on once focus returns, as the
    // minimising test expects.
    window->setHoldWhenInactive(true);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Draw();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Draw();
    // Read after focus has come back, so the three frames below show that the hold outlasts it.
    frames = Time::frameCount();
    Draw(3);
    EXPECT_EQ(Time::frameCount(), frames) << "coming back does not resume by itself";
    // The notice's OK resumes too.
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    Draw(2);
    EXPECT_FALSE(window->held());
    EXPECT_GT(Time::frameCount(), frames);

    EXPECT_FALSE(window->muted());
    PushKey(SDL_KEYDOWN, SDLK_m);
    Draw();
    EXPECT_TRUE(window->muted());
}

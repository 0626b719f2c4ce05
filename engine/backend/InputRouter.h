#pragma once
// Turns SDL's mouse, touch and keyboard events into the engine's input:
//  - the mouse's left button (or the first finger) is the pointer of the EventSystem, with
//    window positions converted to render pixels from the bottom-left corner of the 9:16 play
//    area (the bars beside it are outside the interface);
//  - the space bar holds a finger on the full-screen "touchScreen" control, at a point of it no
//    other element covers (so it steers the battle wherever the mouse is);
//  - the arrow keys move the interface focus (KeyFocus.h) between the buttons a click could
//    reach, Enter clicks the focused one; L and S click the game's two shortcut buttons;
//  - a game controller (SDL's game controller API) does the same: A clicks the focused button
//    and, with nothing focused, fires as the space bar does; the right shoulder always fires;
//    the D-pad moves the focus; X and Y are the two shortcuts; B goes back as Escape does;
//  - Escape clicks the close button of the topmost open panel: the first active, interactable
//    button named "close", "closeBtn", "closeButton", "btnClose", "btn_close" or "close_btn"
//    (any case) found under the panels holding the topmost drawn elements, below the root
//    canvas. It goes through the pointer routing, so a covered button is not clicked;
//  - typed text, Backspace and Enter go to the focused InputField (Escape ends its edit);
//  - while a message box is open it takes the pointer, and Enter, Escape, the controller's A or
//    B or a click on its OK button closes it.
#include <map>
#include <optional>

#include "engine/backend/PlayArea.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine::backend {

class InputRouter {
  public:
    InputRouter() = default;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    // Window size in event units and render size in pixels, for converting positions.
    void SetSizes(int windowWidth, int windowHeight, int renderWidth, int renderHeight);
    // True when the event was input (and handled).
    bool Handle(const SDL_Event& e);

    Vec2 ToRender(float windowX, float windowY) const;

    // Where the space bar presses "touchScreen", if it is shown and not covered anywhere.
    static std::optional<Vec2> TouchScreenPoint();
    // The close button Escape would click, or null.
    static GameObject* FindCloseButton();

    // What a key or a controller button does besides the pointer and the fire.
    enum class NavAction { None, Up, Down, Left, Right, Activate, First, Second, Back };

  private:
    void Down(Vec2 p);
    void Move(Vec2 p);
    void Up(Vec2 p);
    void Key(int sym, bool down, bool repeat);
    void PadButton(int button, bool down);
    void PadDevice(const SDL_Event& e);
    // The finger on the touch control, held while any fire source (a bit each) is down.
    void Fire(unsigned source, bool down);
    void Back();
    void Do(NavAction action);

    int windowWidth_ = 1, windowHeight_ = 1, renderWidth_ = 1, renderHeight_ = 1;
    PlayArea area_;                // in window units
    bool mouseDown_ = false;       // the pointer is held (mouse or finger)
    bool engineHasPress_ = false;  // that press went to the EventSystem
    bool boxPress_ = false;        // that press began on a message box's OK button
    std::optional<long long> finger_;
    std::optional<Vec2> spacePoint_;
    unsigned fireSources_ = 0;
    std::map<int, void*> pads_;  // open controllers by joystick instance id
};

}  // namespace engine::backend

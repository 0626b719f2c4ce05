#pragma once
// Reach for players without a pointer (keyboard, game controller): a focus that moves between
// the buttons a click could reach now and is activated with a click through the pointer
// routing, so a focused button does exactly what a tap on it does.
//
// A button is reachable when it is shown, enabled and interactable and the topmost element at
// its centre belongs to it: the buttons of an open panel, never those its backdrop covers. The
// focus follows the screen: a focused button that stops being reachable (its panel closed) loses
// the focus, and the next move starts again from the first reachable button (top left).
//
// The window draws the focus as a frame round FocusFrame(). Meant for the main thread.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace engine::focus {

enum class Direction { Up, Down, Left, Right };

// Every reachable button, top row first, left to right within a row.
std::vector<GameObject*> Reachable();
// The focused button, or null when nothing reachable has the focus.
GameObject* Focused();
// Moves the focus to the nearest reachable button that way (staying put when there is none);
// without a focus, focuses the first reachable button.
void Move(Direction d);
// Clicks the focused button through the pointer routing; false when nothing has the focus.
bool Activate();
void Clear();
// The focused button's rect in screen pixels (from the bottom-left corner), if any.
std::optional<Rect> FocusFrame();

// Two shortcuts the game gives a meaning to (a key and a controller button each): a click on
// the element at a path, when a click could reach it.
enum class Shortcut { First, Second };
void SetShortcut(Shortcut s, std::string path);
// Clicks the shortcut's element; false when it is unset, missing, hidden or covered.
bool UseShortcut(Shortcut s);

}  // namespace engine::focus

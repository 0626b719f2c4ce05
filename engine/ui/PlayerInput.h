#pragma once
// What a player can do to the interface, for everything that plays the game from outside: the
// test harness, the scenario driver, the window's keyboard shortcuts.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine::input {

// An object by path from a scene root ("Canvas/Home/Start"; a leading "/" is allowed), inactive
// ones included; null when there is none.
GameObject* FindObject(std::string_view path);
// Clicks the element through the pointer routing: false when it is missing, hidden or covered.
bool Click(std::string_view path);
// The screen point (pixels from the bottom-left) of the centre of the element at `path`;
// nullopt when it is missing, hidden or not on a screen canvas.
std::optional<Vec2> ScreenPoint(std::string_view path);
// A finger drag, queued for the coming input phases: `DragStart` presses at `from`, each
// `DragMove` moves the held pointer, `DragEnd` releases it. One call a frame gives the
// interface a drag spread over frames, as a player's is.
void DragStart(Vec2 from);
void DragMove(Vec2 to);
void DragEnd(Vec2 at);
// A screen point where a finger lands on the "touchScreen" button itself rather than on an
// element above it; nullopt when there is no such button or all of it is covered.
std::optional<Vec2> TouchPoint();
// The finger goes down or up over the touch button (queued for the next input phase). False
// when there is no uncovered touch button.
bool PressTouch();
bool ReleaseTouch();
// The text of the Text component at `path` (nullopt when there is none).
std::optional<std::string> TextAt(std::string_view path);

}  // namespace engine::input

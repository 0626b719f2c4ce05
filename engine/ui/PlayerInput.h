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

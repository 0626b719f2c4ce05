#pragma once
// What is on screen, as the bot and the tools that drive it read it.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace gapshot::bot {

// The object at `path` (from a scene root) exists and shows (is active in the hierarchy).
bool Shows(std::string_view path);
// The home screen is up and waits for a tap: no battle and no finish panel.
bool AtHome();
// "Canvas/unlockGun/close": the path a click takes to reach the object.
std::string PathOf(const engine::GameObject& go);
// The text of the object at `path`; "" when there is no text there.
std::string ShownText(std::string_view path);
// Whether the battle manager has a rewarded video ready (what a player learns by pressing).
bool VideoReady();

}  // namespace gapshot::bot

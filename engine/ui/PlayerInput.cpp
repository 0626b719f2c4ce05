/*
 * Lets outside drivers play the interface by path or by screen point. Paths are resolved by
 * FindObject, and presses, moves and clicks are handed to the current EventSystem instead of
 * calling the elements directly. The touch helpers first look for an uncovered spot on the touch
 * button, then press or release there.
 */
#include "engine/ui/PlayerInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::input {

// For "/Canvas/Home/Start" the root name is "Canvas" and "Home/Start" is looked up below it. When
// several roots share the name, one lacking the rest of the path is passed over and the next is
// tried.
GameObject* FindObject(std::string_view path) {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : Engine::Get().RootObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

bool Click(std::string_view path) {
    GameObject* go = FindObject(path);
    // FindObject also returns inactive objects, so hidden ones are refused here.
    return go && go->activeInHierarchy() && EventSystem::current().Click(go);
}

std::optional<Vec2> ScreenPoint(std::string_view path) {
    return EventSystem::current().ScreenCenterOf(FindObject(path));
}

void DragStart(Vec2 from) { EventSystem::current().PointerDown(from); }
void DragMove(Vec2 to) { EventSystem::current().PointerMove(to); }
void DragEnd(Vec2 at) { EventSystem::current().PointerUp(at); }

std::optional<Vec2> TouchPoint() {
    GameObject* touch = GameObject::Find("touchScreen");
    auto* rect = touch ? touch->transformAs<RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);  // screen pixels on a screen canvas
    const auto& es = EventSystem::current();
    // Scan a grid over the button for a spot no other element covers.
    for (int row = 1; row < 16; ++row)
        for (int col = 1; col < 9; ++col) {
            // Corners 0 and 2 are opposite, bottom-left and top-right. The fractions 1/9 to 8/9
            // and 1/16 to 15/16 keep off the edges: a button from x = 0 to 90 is tried at 10, 20
            // and so on to 80.
            const Vec2 p(corners[0].x + (corners[2].x - corners[0].x) * col / 9.0f,
                         corners[0].y + (corners[2].y - corners[0].y) * row / 16.0f);
            // The button itself must be on top; a hit on one of its children counts as covered.
            if (es.RaycastTop(p) == touch) return p;
        }
    return std::nullopt;
}

bool PressTouch() {
    const auto p = TouchPoint();
    if (p) EventSystem::current().PointerDown(*p);
    return p.has_value();
}

bool ReleaseTouch() {
    // Searched afresh, so the release follows the button if it moved since the press.
    const auto p = TouchPoint();
    if (p) EventSystem::current().PointerUp(*p);
    return p.has_value();
}

std::optional<std::string> TextAt(std::string_view path) {
    GameObject* go = FindObject(path);
    const Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (!t) return std::nullopt;
    return t->text;
}

}  // namespace engine::input

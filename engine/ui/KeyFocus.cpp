/*
 * Lets keys operate the buttons on screen by keeping one focused button and moving that focus by
 * direction. Candidates come from the current draw list and must pass the same hit test as a
 * click, so a covered button cannot be chosen. The focus is checked again on each use through
 * Focused, which Move, Activate and FocusFrame all call first. Shortcuts are separate: they click
 * a stored path and ignore the focus.
 */
#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PlayerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::focus {
namespace {

struct State {
    Ref<GameObject> focused;
    // Indexed directly by the Shortcut value, so a further enumerator needs a larger array.
    std::array<std::string, 2> shortcuts;
};

State& Current() {
    static State state;
    static const bool resetRegistered = (OnReset([] { state = State{}; }), true);
    (void)resetRegistered;
    return state;
}

// Whether a click at the element's centre would reach it rather than something above it.
bool ClickReaches(GameObject* go) {
    const auto centre = EventSystem::current().ScreenCenterOf(go);
    if (!centre) return false;
    GameObject* hit = EventSystem::current().RaycastTop(*centre);
    // The topmost hit is often a label or icon inside the button, so the click handler found from
    // it is compared, not the hit object itself.
    return hit && ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit) == go;
}

// The button a drawn element belongs to: the nearest at or above it.
GameObject* ButtonOf(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<Button>()) return t->gameObject();
    return nullptr;
}

bool IsReachable(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* b = go->GetComponent<Button>();
    return b && b->enabled() && b->IsInteractable() && ClickReaches(go);
}

Vec2 Centre(GameObject* go) { return EventSystem::current().ScreenCenterOf(go).value_or(Vec2(0)); }

}  // namespace

std::vector<GameObject*> Reachable() {
    std::vector<GameObject*> out;
    for (const UiDrawItem& item : UiDrawList::Collect(false)) {
        GameObject* go = item.graphic ? ButtonOf(item.graphic->gameObject()) : nullptr;
        if (!item.visible || !item.blocksRaycasts || !go) continue;
        // A button with several graphics appears once per graphic in the draw list but is kept
        // only once.
        if (std::find(out.begin(), out.end(), go) != out.end()) continue;
        if (IsReachable(go)) out.push_back(go);
    }
    // Rows from the top (screen y grows upwards), a row being within 8 pixels.
    std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        const Vec2 pa = Centre(a), pb = Centre(b);
        if (std::abs(pa.y - pb.y) > 8.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

GameObject* Focused() {
    GameObject* go = Current().focused.get();
    // Reading the focus can change it: a button that was disabled or covered loses it for good,
    // and does not regain it when it becomes reachable again.
    if (go && IsReachable(go)) return go;
    Current().focused = nullptr;
    return nullptr;
}

void Move(Direction d) {
    GameObject* from = Focused();
    const std::vector<GameObject*> all = Reachable();
    if (all.empty()) return;
    // With nothing focused, the first key press only selects the first button in reading order,
    // whatever the direction.
    if (!from) {
        Current().focused = all.front();
        return;
    }
    const Vec2 origin = Centre(from);
    const Vec2 way = d == Direction::Up     ? Vec2(0, 1)
                     : d == Direction::Down ? Vec2(0, -1)
                     : d == Direction::Left ? Vec2(-1, 0)
                                            : Vec2(1, 0);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* go : all) {
        if (go == from) continue;
        const Vec2 delta = Centre(go) - origin;
        const float along = glm::dot(delta, way);
        // Buttons behind or level with the current one are left out; the one pixel margin absorbs
        // small differences in position.
        if (along <= 1.0f) continue;
        const float across = std::abs(glm::dot(delta, Vec2(way.y, -way.x)));
        // Straight ahead wins over a little nearer but far off to the side.
        const float score = along + 2.0f * across;
        // The lowest score wins. A button 100 ahead and in line scores 100, while one 60 ahead but
        // 40 to the side scores 60 + 80 = 140 and loses. On a tie the earlier in reading order
        // stays.
        if (score < bestScore) {
            bestScore = score;
            best = go;
        }
    }
    // With no button in that direction the focus stays where it is; it does not wrap around.
    if (best) Current().focused = best;
}

bool Activate() {
    GameObject* go = Focused();
    return go && EventSystem::current().Click(go);
}

void Clear() { Current().focused = nullptr; }

std::optional<Rect> FocusFrame() {
    GameObject* go = Focused();
    const auto* rt = go ? go->transformAs<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // Taking the extremes of all four corners gives an upright frame with positive size even if
    // the element is rotated or mirrored.
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void SetShortcut(Shortcut s, std::string path) {
    Current().shortcuts[static_cast<size_t>(s)] = std::move(path);
}

bool UseShortcut(Shortcut s) {
    const std::string& path = Current().shortcuts[static_cast<size_t>(s)];
    // An empty path means the shortcut is unassigned, and the call reports false without
    // attempting a click.
    return !path.empty() && input::Click(path);
}

}  // namespace engine::focus

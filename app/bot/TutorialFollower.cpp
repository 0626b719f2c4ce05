/*
 * Makes at most one pointer action a frame while a home screen guide shows. BeforeFrame goes by
 * priority: end a press, sit out a video, confirm a notice, wait, follow the hand, leave the shop.
 * A press spans two calls: GuideHandPoint fills at_, DragStart uses it, and the next call ends the
 * drag at that same point.
 */
#include "app/bot/TutorialFollower.h"

#include "app/bot/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PlayerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiPaths.h"

namespace gapshot::bot {
namespace {

namespace input = engine::input;
using namespace UiPaths;

constexpr float kAnswerWait = 0.5f;  // for a press to show its effect before pressing again
const std::string kShopQuit = Full(kShopPanel) + "/panel/quit_button";

// The first active child in sibling order; `parent` must not be null.
engine::GameObject* ShownChild(engine::GameObject* parent, std::string_view prefix) {
    for (engine::Transform* t : parent->transform()->children())
        if (t->gameObject()->activeSelf() && t->gameObject()->name().starts_with(prefix))
            return t->gameObject();
    return nullptr;
}

}  // namespace

bool GuideHandPoint(engine::Vec2* at, std::string* step) {
    engine::GameObject* canvas = input::FindObject(kCanvas);
    engine::GameObject* overlay = canvas ? ShownChild(canvas, "guidePanel") : nullptr;
    engine::GameObject* guide = overlay ? ShownChild(overlay, "guide") : nullptr;
    engine::GameObject* shown = guide ? ShownChild(guide, "step") : nullptr;
    engine::Transform* hand = shown ? shown->transform()->Find("hand") : nullptr;
    auto* rect = hand ? hand->gameObject()->transformAs<engine::RectTransform>() : nullptr;
    // Neither the hand nor the canvas has been checked for being active until here.
    if (!rect || !hand->gameObject()->activeInHierarchy()) return false;
    // The fingertip is the hand's pivot.
    const engine::Vec3 tip = rect->position();
    *at = engine::Vec2(tip.x, tip.y);
    if (step) *step = guide->name() + "/" + shown->name();
    return true;
}

bool TutorialFollower::BeforeFrame(float dt) {
    // Comes first so that a drag begun last frame is released even if a video or notice has come
    // up since.
    if (pressing_) {
        input::DragEnd(at_);
        pressing_ = false;
        wait_ = kAnswerWait;
        return true;
    }
    if (Shows("AdOverlay")) return true;  // a video the press started, watched to its end
    if (Shows(Full(kUnlockWeapon))) {
        input::Click(Full(kUnlockWeaponConfirm));
        return true;
    }
    // Frames spent on a video or notice return earlier and do not count towards this wait.
    if ((wait_ -= dt) > 0) return true;
    std::string step;
    // The two steps left out fall through, to false unless the shop is open.
    if (GuideHandPoint(&at_, &step) && step != "guide1/step1" && step != "guide4/step1") {
        input::DragStart(at_);
        pressing_ = true;
        ++presses_;
        return true;
    }
    if (Shows(Full(kShopPanel))) {  // where the shop guide led; left as a player leaves it
        input::Click(kShopQuit);
        wait_ = kAnswerWait;
        return true;
    }
    return false;
}

}  // namespace gapshot::bot

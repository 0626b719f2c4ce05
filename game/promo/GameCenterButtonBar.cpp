/*
 * Awake records the start and target positions and derives the speed, StartMove puts the button at
 * the start, and Update moves it left by frame time until it arrives, which sets off the shake.
 */
#include "game/promo/GameCenterButtonBar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/promo/GameCenterButton.h"

namespace GameCenter {

void GameCenterButtonBar::Awake() {
    engine::RectTransform* button = _buttonRectTransform.get();
    engine::Transform* target = transform()->Find("ButtonMoveTarget");
    auto* targetRect =
        target ? target->gameObject()->transformAs<engine::RectTransform>() : nullptr;
    if (!button || !targetRect) {
        engine::Debug::LogError("GameCenterButtonBar: no button or no \"ButtonMoveTarget\"");
        return;
    }
    _targetPosition = targetRect->anchoredPosition();
    _originPosition = button->anchoredPosition();
    const float distance = std::fabs(_originPosition.x - _targetPosition.x);
    // A distance of 300 with moveTime 0.5 gives 600 units a second; with moveTime 0 or less the
    // speed is 300000, which covers the way in a thousandth of a second.
    _moveSpeed = moveTime > 0 ? distance / moveTime : distance * 1000;
    StartMove();
}

void GameCenterButtonBar::StartMove() {
    engine::RectTransform* button = _buttonRectTransform.get();
    if (!button) return;
    button->setAnchoredPosition(_originPosition);
    moving_ = true;
}

void GameCenterButtonBar::Update() {
    engine::RectTransform* button = _buttonRectTransform.get();
    if (!moving_ || !button) return;
    engine::Vec2 p = button->anchoredPosition();
    if (p.x > _targetPosition.x) {
        p.x -= _moveSpeed * engine::Time::deltaTime();
        button->setAnchoredPosition(p);
        // Still right of the target means another frame is needed; having reached or passed it,
        // the code falls through and snaps to the exact position, which also sets y.
        if (p.x > _targetPosition.x) return;
    }
    button->setAnchoredPosition(_targetPosition);
    moving_ = false;
    if (auto* shake = button->gameObject()->GetComponent<GameCenterButton>())
        shake->StartAnimation();
}

}  // namespace GameCenter

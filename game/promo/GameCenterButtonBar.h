#pragma once
// Slides the game list button in from the right to its child "ButtonMoveTarget", then shakes it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace GameCenter {

class GameCenterButtonBar : public engine::ComponentOf<GameCenterButtonBar> {
  public:
    engine::Ref<engine::RectTransform> _buttonRectTransform;
    float moveTime = 0.5f;

    void Awake() override;
    void Update() override;
    void StartMove();
    bool moving() const { return moving_; }

  private:
    engine::Vec2 _targetPosition{};
    engine::Vec2 _originPosition{};
    float _moveSpeed = 0;
    bool moving_ = false;
};

}  // namespace GameCenter

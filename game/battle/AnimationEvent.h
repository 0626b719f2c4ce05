#pragma once
// Receiver of the events placed in an effect's animation: it replays the tweens of its children
// and, at the end, puts the children back where they started and hides the effect. It needs at
// least seven children, numbered from 0 in their order under the object.
#include <array>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/AnimationClip.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

class AnimationEvent : public engine::ComponentOf<AnimationEvent>,
                       public engine::IAnimationEventHandler {
  public:
    static constexpr int kChildren = 7;

    std::array<engine::Vec3, kChildren> childPosition{};

    void Awake() override;

    // The tween that TweenRestart(index) replays for child `index`; it should not kill itself on
    // completing (SetAutoKill(false)) so it can be played again.
    void SetChildTween(int index, engine::TweenHandle tween);

    void TweenRestart(int index);
    void ResetPosition();

    // Animation events "TweenRestart" (int argument: the child) and "ResetPosition".
    void OnAnimationEvent(const engine::AnimationEventData& e) override;

    engine::GameObject* flyText() const { return flyText_.get(); }
    engine::CanvasGroup* flyTextGroup() const { return flyTextGroup_.get(); }

  private:
    engine::Ref<engine::GameObject> flyText_;
    engine::Ref<engine::CanvasGroup> flyTextGroup_;
    std::map<int, engine::TweenHandle> tweens_;
};

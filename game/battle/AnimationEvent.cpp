/*
 * Remembers where an effect's children start, replays their tweens when the animation asks, and
 * finally restores the children and hides the effect. Awake must run before ResetPosition, which
 * writes back the positions saved there.
 */
#include "game/battle/AnimationEvent.h"

#include <string>

#include "engine/core/Log.h"

void AnimationEvent::Awake() {
    engine::Transform* t = transform();
    if (t->childCount() < kChildren)
        engine::Debug::LogWarning("AnimationEvent on \"" + gameObject()->name() + "\" has " +
                                  std::to_string(t->childCount()) + " children, needs " +
                                  std::to_string(kChildren));
    // Both bounds are needed: extra children are ignored, and with too few the loop stops at the
    // last one after the warning above.
    for (int i = 0; i < kChildren && i < t->childCount(); ++i)
        childPosition[i] = t->GetChild(i)->localPosition();
    // Without a child named "fly_text" both references stay empty and their getters return null.
    if (engine::Transform* fly = t->Find("fly_text")) {
        flyText_ = fly->gameObject();
        flyTextGroup_ = fly->gameObject()->GetComponent<engine::CanvasGroup>();
    }
}

// A later tween for the same index replaces the earlier handle.
void AnimationEvent::SetChildTween(int index, engine::TweenHandle tween) { tweens_[index] = tween; }

void AnimationEvent::TweenRestart(int index) {
    auto it = tweens_.find(index);
    // An index with no tween, or whose tween is no longer active, is ignored.
    if (it == tweens_.end() || !it->second.IsActive()) return;
    it->second.Restart();
}

void AnimationEvent::ResetPosition() {
    engine::Transform* t = transform();
    for (int i = 0; i < kChildren && i < t->childCount(); ++i)
        t->GetChild(i)->setLocalPosition(childPosition[i]);
    // Hiding comes last, so the effect is already back in its starting layout when it is next
    // shown.
    gameObject()->SetActive(false);
}

void AnimationEvent::OnAnimationEvent(const engine::AnimationEventData& e) {
    // Other function names are ignored.
    if (e.function == "TweenRestart")
        TweenRestart(e.intParameter);
    else if (e.function == "ResetPosition")
        ResetPosition();
}

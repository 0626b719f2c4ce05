/*
 * Answers for a component from its owner and its own flags, with plain fallbacks while it has no
 * owner, and turns enable switches into live-list changes and callbacks.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string kNone;
    return owner_ ? owner_->name() : kNone;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !state_.destroyed;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without an active owner, or before Awake, only the flag is stored.
    if (!owner_ || !owner_->activeInHierarchy() || !state_.awoken || state_.destroyed) return;
    if (enabled && !state_.live) {
        // Set before OnEnable, so a SetEnabled(false) made inside it still reaches OnDisable.
        state_.live = true;
        Engine::Get().ComponentWentLive(this);
        OnEnable();
    } else if (!enabled && state_.live) {
        Engine::Get().ComponentLeftLive(this);
        OnDisable();
    }
}

}  // namespace engine

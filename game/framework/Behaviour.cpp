#include "game/framework/Behaviour.h"

#include "engine/core/Time.h"
#include "game/framework/EventMgr.h"

namespace Quorl_Framework {

void Behaviour::Update() { EventMgr::Dispatch(EventType::Update); }

void Behaviour::LateUpdate() { EventMgr::Dispatch(EventType::LateUpdate); }

void Behaviour::FixedUpdate() {
    EventMgr::Dispatch(EventType::FixedUpdate);
    // Single-precision on purpose: with 0.02 s steps five additions stay just under 0.1, so the
    // event comes every sixth step. The overshoot is dropped, not carried.
    tenthTime += engine::Time::fixedDeltaTime();
    if (tenthTime >= 0.1f) {
        tenthTime = 0.0f;
        EventMgr::Dispatch(EventType::FixedUpdateTenth);
    }
}

void Behaviour::OnGUI() { EventMgr::Dispatch(EventType::OnGUI); }

void Behaviour::OnApplicationPause(bool paused) {
    EventMgr::Dispatch(EventType::OnApplicationPause, paused);
}

void Behaviour::OnApplicationFocus(bool focused) {
    EventMgr::Dispatch(EventType::OnApplicationFocus, focused);
}

void Behaviour::OnApplicationQuit() { EventMgr::Dispatch(EventType::OnApplicationQuit); }

}  // namespace Quorl_Framework

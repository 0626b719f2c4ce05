/*
 * Thin wrappers over the engine's reachability and clock, asked anew on each call with nothing
 * cached here.
 */
#include "game/framework/CommonUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"

namespace Script::Utils {

bool CommonUtils::NetworkError() {
    return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
}

int64_t CommonUtils::CurrentTime() { return engine::Clock::NowMs(); }

}  // namespace Script::Utils

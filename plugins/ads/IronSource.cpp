#include "plugins/ads/IronSource.h"

#include <memory>

#include "engine/core/Engine.h"

namespace plugins::ads {

IronSourceAgent& IronSource::Agent() {
    // The engine must outlive the agent, which holds one of its hooks.
    engine::Engine::Get();
    static std::unique_ptr<IronSourceAgent> agent;
    static const bool once = [] {
        engine::OnReset([] { agent.reset(); });
        return true;
    }();
    (void)once;
    if (!agent) agent = std::make_unique<IronSourceAgent>();
    return *agent;
}

}  // namespace plugins::ads

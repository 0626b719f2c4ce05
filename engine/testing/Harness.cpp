#include "engine/testing/Harness.h"

#include "engine/core/Random.h"

namespace engine::test {

Harness::Harness() {
    ResetAll();
    Log::SetEcho(false);
    Random::InitState(12345u);
    log_ = std::make_unique<LogCapture>();
    clock_ = std::make_unique<TestClock>();
}

Harness::~Harness() {
    ResetAll();
    clock_.reset();
    log_.reset();
}

void Harness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        clock_->AdvanceSeconds(dt);
        Engine::Get().Tick(dt);
    }
}

void Harness::StepSeconds(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.999f);
    Step(frames, dt);
}

}  // namespace engine::test

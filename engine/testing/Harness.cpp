/*
 * Gives a test a reset engine with its own data folder, log capture and clock, then drives it
 * frame by frame from the test's own thread. The constructor resets the engine first, so the
 * paths, seed, capture and clock set afterwards hold for the test. Stepping advances the clock
 * before ticking the engine, and lookups, clicks and touches are handed to the input helpers.
 */
#include "engine/testing/Harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/setup/EngineSetup.h"
#include "engine/ui/PlayerInput.h"

namespace engine::test {

Harness::Harness() {
    ResetAll();
    char folder[] = "/tmp/gapshot-test-XXXXXX";
    // Replaces the X's inside the array itself; on failure dataFolder_ stays empty and the test
    // goes on, marked as failed.
    if (mkdtemp(folder))
        dataFolder_ = folder;
    else
        ADD_FAILURE() << "cannot make a temporary data folder";
    Application::setPersistentDataPath(dataFolder_);
    Application::setAssetsPath(Application::DefaultAssetsPath());
    Log::SetEcho(false);
    Random::InitState(12345u);
    log_ = std::make_unique<LogCapture>();
    clock_ = std::make_unique<TestClock>();
}

Harness::~Harness() {
    ResetAll();
    clock_.reset();
    log_.reset();
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of the destructor.
    if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ec);
}

void Harness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        clock_->AdvanceSeconds(dt);
        Engine::Get().Tick(dt);
    }
}

void Harness::StepSeconds(float seconds, float dt) {
    // Rounds up, but lets an exact multiple keep its count: 3.6 frames become 4, while 3.0 stay 3.
    const int frames = static_cast<int>(seconds / dt + 0.999f);
    Step(frames, dt);
}

void Harness::LoadScene(int index) {
    SetupEngine();
    Engine::Get().LoadSceneNow(index);
}

GameObject* Harness::Object(const std::string& path) const { return input::FindObject(path); }

bool Harness::Click(const std::string& path) { return input::Click(path); }

void Harness::PressTouch() {
    if (!input::PressTouch()) ADD_FAILURE() << "no uncovered, active \"touchScreen\"";
}

void Harness::ReleaseTouch() {
    if (!input::ReleaseTouch()) ADD_FAILURE() << "no uncovered, active \"touchScreen\"";
}

std::string Harness::TextAt(const std::string& path) const {
    return input::TextAt(path).value_or("");
}

}  // namespace engine::test

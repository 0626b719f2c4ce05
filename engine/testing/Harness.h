#pragma once
// The headless harness: a fresh engine per test with a fixed frame time, a seeded random source,
// a test clock and captured log lines.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::test {

class Harness {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void Step(int frames = 1, float dt = kFrame);
    // Steps whole frames until at least `seconds` of real time passed.
    void StepSeconds(float seconds, float dt = kFrame);
    // Steps until `done()` or `maxSeconds` passed; returns whether `done()` became true.
    template <class F>
    bool StepUntil(F done, float maxSeconds, float dt = kFrame) {
        for (float t = 0; t <= maxSeconds; t += dt) {
            if (done()) return true;
            Step(1, dt);
        }
        return done();
    }

    LogCapture& log() { return *log_; }
    TestClock& clock() { return *clock_; }

  private:
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<TestClock> clock_;
};

// GoogleTest fixture over the harness.
class EngineTest : public ::testing::Test {
  protected:
    Harness h;
};

}  // namespace engine::test

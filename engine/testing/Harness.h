#pragma once
// The headless harness: a fresh engine per test with a fixed frame time, a seeded random source,
// a test clock and captured log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

    // ---- Scenes and the interface ----
    // Registers every engine type and loader, then builds scene `index` from the assets.
    void LoadScene(int index);
    // An object by path from a scene root ("Canvas/Home/Start"; a leading "/" is allowed),
    // inactive ones included; null when there is none.
    GameObject* Object(const std::string& path) const;
    // Clicks the element at `path` through the pointer routing, as a player would: false when
    // the element is missing, hidden or covered by another.
    bool Click(const std::string& path);
    // The full-screen touch button ("touchScreen"): the finger goes down or up over it. Takes
    // effect in the next frame's input phase.
    void PressTouch();
    void ReleaseTouch();
    // The text of the Text component at `path` ("" when there is none).
    std::string TextAt(const std::string& path) const;

    // A fresh, empty persistent data folder for this harness; removed when it ends.
    const std::string& dataFolder() const { return dataFolder_; }

    LogCapture& log() { return *log_; }
    TestClock& clock() { return *clock_; }

  private:
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<TestClock> clock_;
    std::string dataFolder_;
};

// GoogleTest fixture over the harness.
class EngineTest : public ::testing::Test {
  protected:
    Harness h;
};

}  // namespace engine::test

/*
 * Feeds whole simulated seconds of slow or fast frames to a component that lowers the screen
 * resolution, then checks the screen size, the number of resolution changes and the debug log. A
 * test spawns the object, sets a starting size and steps time from there, so results depend on the
 * run of slow seconds since the spawn. The component hangs on the event bus, which is why its
 * removal is checked there as well.
 */
#include "game/framework/DynamicResolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/framework/Behaviour.h"
#include "game/framework/EventMgr.h"

using engine::LogLevel;
using engine::Screen;

namespace {

// Frame times that add up to exactly one second: 32 and 64 frames per second.
constexpr float kSlowFrame = 1.0f / 32.0f;
// Both values are negative powers of two, so a float holds them and their sums over a second
// without rounding. A step such as 1/30 could drift and move the end of a second by one frame.
constexpr float kFastFrame = 1.0f / 64.0f;

// The target size comes first and the size being left comes last. The text is compared whole, so
// the two spaces before the second label count.
std::string SwitchLine(int w, int h, int fromW, int fromH) {
    return "由于帧率太低，强制降低分辨率 目标分辨率为：" + std::to_string(w) + " " +
           std::to_string(h) + "  当前分辨率：" + std::to_string(fromW) + " " +
           std::to_string(fromH);
}

class DynamicResolutionTest : public engine::test::EngineTest {
  protected:
    // An earlier object is destroyed at once, so in a loop over cases two components never count
    // the same frames.
    void Spawn() {
        if (go) engine::DestroyImmediate(go);
        go = engine::GameObject::Create("Framework");
        go->AddComponent<Quorl_Framework::Behaviour>();
        go->AddComponent<DynamicResolution>();
    }
    // Seconds add up over calls: SlowSeconds(4) runs 128 frames, and a following SlowSeconds(1)
    // makes the fifth second in a row.
    void SlowSeconds(int n) { h.Step(32 * n, kSlowFrame); }
    void FastSeconds(int n) { h.Step(64 * n, kFastFrame); }
    std::vector<std::string> SwitchLines() {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of the text only, which keeps other debug
        // output out of the comparison.
        for (const auto& t : h.log().Texts(LogLevel::Debug))
            if (t.rfind("由于帧率太低", 0) == 0) out.push_back(t);
        return out;
    }

    engine::GameObject* go = nullptr;
};

TEST_F(DynamicResolutionTest, FiveSlowSecondsStepDownFromTheCurrentWidth) {
    struct Case {
        int w, h;
        int expectW, expectH;
    };
    // The height follows the width in proportion: 2340 * 900 / 1080 = 1950 and 3120 * 1080 / 1440
    // = 2340.
    const std::vector<Case> cases = {
        {1080, 2340, 900, 1950},
        {1440, 3120, 1080, 2340},
        {720, 1560, 720, 1560},  // already at the last width
        {640, 1136, 640, 1136},  // below the list: never touched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        Spawn();
        Screen::SetResolution(c.w, c.h, true);
        // Read after SetResolution, so that the test's own change is not counted as a switch.
        const int changes = Screen::resolutionChanges();
        h.log().Clear();
        SlowSeconds(4);
        EXPECT_EQ(Screen::resolutionChanges(), changes);
        SlowSeconds(1);
        EXPECT_EQ(Screen::width(), c.expectW);
        EXPECT_EQ(Screen::height(), c.expectH);
        const bool switched = c.expectW != c.w;
        EXPECT_EQ(Screen::resolutionChanges(), changes + (switched ? 1 : 0));
        EXPECT_EQ(SwitchLines(),
                  switched ? std::vector<std::string>{SwitchLine(c.expectW, c.expectH, c.w, c.h)}
                           : std::vector<std::string>{});
    }
}

TEST_F(DynamicResolutionTest, OneFastSecondStartsTheCountAgain) {
    Spawn();
    Screen::SetResolution(1080, 2340, true);
    SlowSeconds(2);
    FastSeconds(1);
    // Six slow seconds have passed in all by now, but only four since the fast one, so the width
    // must hold until the next.
    SlowSeconds(4);
    EXPECT_EQ(Screen::width(), 1080);
    SlowSeconds(1);
    EXPECT_EQ(Screen::width(), 900);
    EXPECT_TRUE(Screen::fullScreen());
}

TEST_F(DynamicResolutionTest, EachFurtherStepTakesTwoMoreSlowSecondsDownToTheLastWidth) {
    Spawn();
    Screen::SetResolution(1080, 2340, true);
    SlowSeconds(5);
    // The first step came at slow second five. Second six changes nothing, second seven gives 720,
    // and ten more add no third log line.
    SlowSeconds(1);
    EXPECT_EQ(Screen::width(), 900);
    SlowSeconds(1);
    EXPECT_EQ(Screen::width(), 720);
    SlowSeconds(10);
    EXPECT_EQ(SwitchLines(), (std::vector<std::string>{SwitchLine(900, 1950, 1080, 2340),
                                                       SwitchLine(720, 1560, 900, 1950)}));
}

TEST_F(DynamicResolutionTest, FastDeviceIsLeftAlone) {
    Spawn();
    Screen::SetResolution(1080, 2340, true);
    const int changes = Screen::resolutionChanges();
    FastSeconds(10);
    EXPECT_EQ(Screen::resolutionChanges(), changes);
    // Fast seconds must leave no entries behind.
    EXPECT_TRUE(go->GetComponent<DynamicResolution>()->fpsList.empty());
}

TEST_F(DynamicResolutionTest, DestroyedComponentLeavesTheBus) {
    Spawn();
    engine::Destroy(go);
    go = nullptr;
    h.Step();
    h.log().Clear();
    // The error is the wanted result: the bus calls an event type unknown once its last listener
    // is gone, so nothing of the destroyed object may still be subscribed to Update.
    Quorl_Framework::EventMgr::RemoveAllListener(Quorl_Framework::EventType::Update);
    EXPECT_EQ(h.log().Texts(LogLevel::Error),
              std::vector<std::string>{"Attempting to remove listener for type \"Update\" but "
                                       "Messenger doesn't know about this event type."});
}

}  // namespace

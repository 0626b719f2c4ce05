// The low-time vignette never flashes faster than three times a second, however the tower clock
// jumps across the low-time mark, and still comes on for a clock that stays low.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/Time.h"
#include "game/ui/WarningVignette.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using hudtest::HudTest;

class WarningVignetteTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartInterface();
        h.PressTouch();
        h.Step();
    }
    // Runs `frames` frames, the clock reading `clock(frame)` on each; returns the real times at
    // which the vignette came on.
    template <class Clock>
    std::vector<float> Onsets(int frames, Clock clock) {
        std::vector<float> onsets;
        bool was = Shown("Warning");
        for (int i = 0; i < frames; ++i) {
            ui->RefreshTowerTime(clock(i), 40);
            h.Step();
            const bool now = Shown("Warning");
            if (now && !was) onsets.push_back(engine::Time::unscaledTime());
            was = now;
        }
        return onsets;
    }
    // The most onsets that fall within any one second.
    static size_t MostInASecond(const std::vector<float>& onsets) {
        size_t most = 0;
        std::deque<float> window;
        for (float t : onsets) {
            window.push_back(t);
            while (t - window.front() >= 1.0f)
                window.pop_front();
            most = std::max(most, window.size());
        }
        return most;
    }
};

TEST_F(WarningVignetteTest, AClockJumpingAcrossTheMarkFlashesAtMostThreeTimesASecond) {
    struct Case {
        const char* name;
        int period;  // frames between the clock's jumps across the mark
    };
    for (const Case c : {Case{"every frame", 1}, Case{"every 3 frames", 3},
                         Case{"every 6 frames", 6}, Case{"every 12 frames", 12}}) {
        const std::vector<float> onsets =
            Onsets(240, [&](int i) { return (i / c.period) % 2 == 0 ? 9.0f : 11.0f; });
        EXPECT_LE(MostInASecond(onsets), 3u) << c.name;
        // It is held back, not silenced: four seconds of low time still show it often.
        EXPECT_GE(onsets.size(), 8u) << c.name;
    }
}

TEST_F(WarningVignetteTest, AHeldBackOnsetComesWhenItsTurnIsDueAndAHideCancelsIt) {
    Onsets(1, [](int) { return 9.0f; });
    Onsets(1, [](int) { return 11.0f; });
    ASSERT_FALSE(Shown("Warning"));
    // Low again at once: held back, then shown without any further call.
    ui->RefreshTowerTime(9.0f, 40);
    EXPECT_FALSE(Shown("Warning"));
    h.StepSeconds(WarningVignette::kMinOnsetGap);
    EXPECT_TRUE(Shown("Warning"));

    // Held back again, and time added before its turn: it stays off.
    ui->RefreshTowerTime(11.0f, 40);
    ui->RefreshTowerTime(9.0f, 40);
    ui->RefreshTowerTime(11.0f, 40);
    h.StepSeconds(1);
    EXPECT_FALSE(Shown("Warning"));
}

}  // namespace

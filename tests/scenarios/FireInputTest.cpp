// The finger on the touch control in a real battle, held and hold-free: what the cannon's press
// and release commands become, and that a hold-free cannon keeps firing with no finger down.
#include <string>
#include <vector>

#include "game/battle/Bullets.h"
#include "game/framework/AccessPrefs.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

using AccessPrefs::Option;

class FireInput : public GameRun {
  protected:
    void Touch(bool down) {
        if (down)
            h.PressTouch();
        else
            h.ReleaseTouch();
        h.Step();
    }
    int BulletsFlying() {
        int n = 0;
        for (Bullets* b : gun().gameObject()->GetComponentsInChildren<Bullets>())
            if (!b->isEnergy) ++n;
        return n;
    }
};

TEST_F(FireInput, TouchesBecomeTheCannonsCommandsHeldOrHoldFree) {
    struct Case {
        bool holdFree;
        std::vector<bool> touches;  // finger down (true) or up, one a frame
        bool firing;                // the cannon's command after them
    };
    const Case cases[] = {
        {false, {true}, true},
        {false, {true, false}, false},
        {true, {true}, true},
        {true, {true, false}, true},  // lifting the finger changes nothing
        {true, {true, false, true}, false},
        {true, {true, false, true, false, true, false}, true},
    };
    EnterGame();
    StartBattle();
    for (const Case& c : cases) {
        AccessPrefs::Set(Option::HoldFree, c.holdFree);
        ASSERT_FALSE(gun().pressing);
        for (bool down : c.touches)
            Touch(down);
        EXPECT_EQ(gun().pressing, c.firing) << c.holdFree << " after " << c.touches.size();
        if (c.touches.back()) Touch(false);  // the finger comes off
        gun().OnRelease();
    }
}

TEST_F(FireInput, HoldFreeTheStartTapDoesNotFireAndATapFiresUntilTheNext) {
    AccessPrefs::Set(Option::HoldFree, true);
    EnterGame();
    StartBattle();  // a tap on the home screen
    h.StepSeconds(1);
    EXPECT_FALSE(gun().pressing) << "the tap that started the battle opened fire";
    EXPECT_EQ(BulletsFlying(), 0);

    Touch(true);
    Touch(false);
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        h.Step();
        most = std::max(most, BulletsFlying());
    }
    EXPECT_GE(most, 1) << "no bullet flew with the finger lifted";
    EXPECT_TRUE(gun().pressing);

    Touch(true);
    Touch(false);
    h.StepSeconds(1.5f);  // the last bullets land
    EXPECT_EQ(BulletsFlying(), 0) << "the second tap did not stop the cannon";
}

}  // namespace
}  // namespace scenario

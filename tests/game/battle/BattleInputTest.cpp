// The battle's input seam: when commands take effect, what is dropped, what the observer hears.
#include "game/battle/BattleInput.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "tests/engine/routine/AllocationCounter.h"

namespace {

// Each test reads two logs: acted is filled by the listeners when a command takes effect, heard by
// the observer. Click has no listener here, so a click can show up in heard alone, where it
// carries its path.
class BattleInputTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        owner = engine::GameObject::Create("owner");
        // All four listeners hang on owner, so destroying that one object must silence them
        // together. The observer below is set without an owner and goes on hearing.
        for (auto command : {BattleCommand::Press, BattleCommand::Release, BattleCommand::Laser,
                             BattleCommand::SlowMotion})
            BattleInput::Listen(command, engine::Ref<engine::Object>(owner),
                                [this, command] { acted.push_back(CommandName(command)); });
        BattleInput::SetObserver([this](const BattleInputEvent& e) {
            heard.push_back(e.command == BattleCommand::Click ? "click " + e.path
                                                              : CommandName(e.command));
        });
    }

    engine::GameObject* owner = nullptr;
    std::vector<std::string> acted, heard;
};

// Six sends give four effects: the second Press finds the finger already down and the second
// Release finds it already up, so both vanish for the listeners and the observer alike. The last
// state is released, hence Pressed() is false after the step.
TEST_F(BattleInputTest, CommandsTakeEffectInTheNextFrameInOrderAndARepeatedPressCountsOnce) {
    BattleInput::Send(BattleCommand::Laser);
    BattleInput::Send(BattleCommand::Press);
    BattleInput::Send(BattleCommand::Press);
    BattleInput::Send(BattleCommand::Release);
    BattleInput::Send(BattleCommand::Release);
    BattleInput::Send(BattleCommand::SlowMotion);
    EXPECT_TRUE(acted.empty()) << "nothing acts before the frame's input phase";
    h.Step();
    const std::vector<std::string> expected = {"laser", "press", "release", "slow"};
    EXPECT_EQ(acted, expected);
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(BattleInput::Pressed());

    // With no Release behind it, the press outlasts the frame that delivered it.
    BattleInput::Send(BattleCommand::Press);
    h.Step();
    EXPECT_TRUE(BattleInput::Pressed());
}

// The finger goes down and up for every shot: once the seam has been used, that allocates nothing.
TEST_F(BattleInputTest, WarmPressesAndReleasesAllocateNothing) {
    // The two logs grow inside the counted section, so their room is taken beforehand; 22 entries
    // in each fit well within 64.
    acted.reserve(64);
    heard.reserve(64);
    auto pressAndRelease = [this] {
        BattleInput::Send(BattleCommand::Press);
        h.Step();
        BattleInput::Send(BattleCommand::Release);
        h.Step();
    };
    // The first round stays outside the count, since first use of the seam may still allocate.
    pressAndRelease();
    EXPECT_EQ(alloc_count::During([&] {
                  for (int i = 0; i < 10; ++i)
                      pressAndRelease();
              }),
              0);
    // Eleven rounds of two commands make 22, which shows that the counted rounds really reached
    // the listeners and were not dropped for free.
    EXPECT_EQ(acted.size(), 22u);
}

// A handler may add listeners (a panel built by a command): they hear the later commands only,
// and the listeners already called stay sound however many are added.
TEST_F(BattleInputTest, AListenerAddedWhileACommandTakesEffectHearsOnlyLaterOnes) {
    int later = 0;
    // The handler registers its listeners while the Laser listeners are being called, and it does
    // so again on every Laser.
    BattleInput::Listen(BattleCommand::Laser, engine::Ref<engine::Object>(owner), [&] {
        for (int i = 0; i < 40; ++i)
            BattleInput::Listen(BattleCommand::Laser, engine::Ref<engine::Object>(owner),
                                [&later] { ++later; });
    });
    BattleInput::Send(BattleCommand::Laser);
    h.Step();
    EXPECT_EQ(later, 0);
    BattleInput::Send(BattleCommand::Laser);
    h.Step();
    // The second Laser calls the 40 listeners added by the first. The 40 added during this second
    // pass stay silent; were they called too, the count would be 80.
    EXPECT_EQ(later, 40);
    // The fixture's own listener was registered before the growing one and is called once per
    // command, however much the list grew in between.
    EXPECT_EQ(acted, (std::vector<std::string>{"laser", "laser"}));
}

// Closing drops Send at the moment of the call, while Inject still gets through and acts in the
// next step as usual. The Press sent after reopening takes effect, so the dropped one did not
// leave the finger counted as down.
TEST_F(BattleInputTest, AClosedSeamDropsWhatIsSentButTakesWhatIsInjected) {
    BattleInput::SetClosed(true);
    BattleInput::Send(BattleCommand::Press);
    BattleInput::Click("Canvas/panel/ok");
    BattleInput::Inject({BattleCommand::Laser, {}});
    h.Step();
    EXPECT_EQ(acted, std::vector<std::string>{"laser"});
    BattleInput::SetClosed(false);
    BattleInput::Send(BattleCommand::Press);
    h.Step();
    EXPECT_EQ(acted, (std::vector<std::string>{"laser", "press"}));
}

TEST_F(BattleInputTest, AListenerGoesWithItsOwner) {
    // The owner goes first and a frame passes before the command is sent. The observer still hears
    // the laser, because it depends on the command taking effect and not on anyone listening.
    engine::Destroy(owner);
    h.Step();
    BattleInput::Send(BattleCommand::Laser);
    h.Step();
    EXPECT_TRUE(acted.empty());
    EXPECT_EQ(heard, std::vector<std::string>{"laser"});
}

TEST_F(BattleInputTest, PanelButtonsAreHeardAsClicksByPathAndBoundButtonsAsTheirCommand) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject* panel = engine::GameObject::Create("panel");
    panel->transform()->SetParent(canvas->transform());
    engine::GameObject* ok = engine::GameObject::Create("ok");
    ok->transform()->SetParent(panel->transform());
    engine::GameObject* laser = engine::GameObject::Create("laser");
    laser->transform()->SetParent(canvas->transform());
    auto* okButton = ok->AddComponent<engine::Button>();
    auto* laserButton = laser->AddComponent<engine::Button>();
    BattleInput::BindButton(laserButton, BattleCommand::Laser);
    h.Step();

    // The two presses differ in timing: the unbound button's click is heard at once, before any
    // step, while the bound button's command waits for the next frame like any sent command. The
    // bound button adds no click of its own.
    okButton->Press();
    laserButton->Press();
    EXPECT_EQ(heard, std::vector<std::string>{"click Canvas/panel/ok"});
    h.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"click Canvas/panel/ok", "laser"}));
    EXPECT_EQ(acted, std::vector<std::string>{"laser"});
}

// The result must compare equal to the command for a known name and count as false for an unknown
// or empty one, so callers can test it before use.
TEST(BattleCommandNames, NamesGoBothWays) {
    for (auto command : {BattleCommand::Press, BattleCommand::Release, BattleCommand::Laser,
                         BattleCommand::SlowMotion, BattleCommand::Click})
        EXPECT_EQ(CommandNamed(CommandName(command)), command);
    EXPECT_FALSE(CommandNamed("fire"));
    EXPECT_FALSE(CommandNamed(""));
}

}  // namespace

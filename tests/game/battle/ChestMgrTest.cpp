// The HUD chest: the one-minute timer, the 15 s countdown and withdrawal, the prize draw, and
// the buff countdowns that only run while the cannon fires.
#include "game/battle/ChestMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "tests/game/ui/PanelTestFixture.h"

namespace {

using engine::LogLevel;

// Builds the part of the HUD that ChestMgr works on and drives it through harness time. Results
// are read from node visibility, label texts, the buff list in data(), and the warnings logged
// when the chest timer starts and ends.
class ChestMgrTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        battle = engine::GameObject::Create<engine::RectTransform>("battlePanel");
        Add<engine::Button>(battle, "chest/chestBtn");
        Add<engine::Text>(battle, "chest/chestBtn/text");
        // The button and effect start hidden, so ChestOnShow can turn true only if something shows
        // them.
        Node(battle, "chest/chestBtn")->SetActive(false);
        Node(battle, "chest/chestEffect")->SetActive(false);
        for (const char* buff : {"throughBuff", "doubleDamageBuff"}) {
            const std::string b = std::string("chest/") + buff;
            Add<engine::Image>(battle, b + "/mask");
            Add<engine::Text>(battle, b + "/time");
            Add<engine::Image>(battle, b + "/Image");
        }
        // Added last, so the button, effect and both buff indicators already exist when the
        // component looks for them. The first test checks its references without stepping a frame.
        chest = Add<ChestMgr>(battle, "chest");
    }
    // A battle manager with a cannon, both left unstarted: only their state is read.
    void WithCannon(bool firing) {
        // The holder is inactive, which keeps the components under it from waking even though the
        // cannon's own flag is active. The tests can then set isfiring and pausing by hand without
        // the cannon's updates interfering.
        auto* holder = engine::GameObject::Create("Battle", nullptr, false);
        auto* manager = holder->AddComponent<GameAllManager>();
        gun = engine::GameObject::Create("cannon", holder->transform(), true)
                  ->AddComponent<BulletsGun>();
        manager->bullet = gun;
        BattleReach::Use(manager);
        gun->isfiring = firing;
    }
    bool ChestOnShow() const {
        // Both nodes must be visible, so a false result does not prove that both are hidden.
        return Shown(battle, "chest/chestBtn") && Shown(battle, "chest/chestEffect");
    }
    // Counts warnings that equal the text exactly; a longer line containing it is not counted. The
    // const_cast is needed because the log is reached through a non-const harness.
    long Warnings(const std::string& text) const {
        const auto lines = const_cast<ChestMgrTest*>(this)->h.log().Texts(LogLevel::Warning);
        return std::count(lines.begin(), lines.end(), text);
    }
    // Puts the buff in the data list first and then tells the chest it has started. OnBuffStart
    // therefore runs with the new buff already listed, and must drop an older one without losing
    // this one.
    std::shared_ptr<BattleBuff> Running(BUFF_TYPE type) {
        auto buff = std::make_shared<BattleBuff>(type);
        data().AndBattleBuff(buff);
        chest->OnBuffStart(buff);
        return buff;
    }

    engine::GameObject* battle = nullptr;
    ChestMgr* chest = nullptr;
    BulletsGun* gun = nullptr;
};

TEST_F(ChestMgrTest, RegistersItselfAndFindsItsParts) {
    EXPECT_EQ(ChestMgr::Instance(), chest);
    EXPECT_TRUE(chest->chestBtn && chest->chestEffectGo && chest->throughBuffGo &&
                chest->throughBuffImage && chest->throughBuffText && chest->doubleDamageBuffGo &&
                chest->doubleDamageBuffImage && chest->doubleDamageBuffText);
    // The indicators were created visible, so the manager itself has hidden them.
    EXPECT_FALSE(Shown(battle, "chest/throughBuff"));
    EXPECT_FALSE(Shown(battle, "chest/doubleDamageBuff"));
}

TEST_F(ChestMgrTest, ChestShowsAMinuteAfterTheStartWithAFifteenSecondCountDown) {
    ads->MakeVideoReady();
    chest->StartTimer();
    EXPECT_EQ(Warnings("宝箱计时开始"), 1);
    // The checks stand a little to either side of the due time: nothing at 59.5 s, the chest at
    // 60.1 s. Aiming at exactly 60 s would make the result depend on how the frame times add up.
    h.StepSeconds(59.5f);
    EXPECT_FALSE(ChestOnShow());
    h.StepSeconds(0.6f);
    ASSERT_TRUE(ChestOnShow());
    EXPECT_EQ(Warnings("宝箱计时结束"), 1);
    EXPECT_TRUE(chest->showChestTimerActive);
    EXPECT_EQ(TextOf(battle, "chest/chestBtn/text"), "15S");
    // The showing is reported once, at the moment the chest appears. The test without a video
    // expects no such event.
    EXPECT_EQ(Only(Reports(), "event"), std::vector<std::string>{"event PLAY_BOX_bg"});
    h.StepSeconds(1.0f);
    EXPECT_EQ(TextOf(battle, "chest/chestBtn/text"), "14S");
    // Total time is now 74.1 s. The countdown began near 60 s, so about one second is left and the
    // chest is still up.
    h.StepSeconds(13.0f);
    EXPECT_EQ(TextOf(battle, "chest/chestBtn/text"), "1S");
    EXPECT_TRUE(ChestOnShow());

    // Nobody taps it: at "0S" it is withdrawn and the next one is due a minute later.
    h.StepSeconds(1.0f);
    EXPECT_EQ(TextOf(battle, "chest/chestBtn/text"), "0S");
    EXPECT_FALSE(ChestOnShow());
    EXPECT_FALSE(chest->showChestTimerActive);
    // The second start line shows that the withdrawal itself restarts the timer, near 75 s. The
    // next chest is therefore due near 135 s, which the last two steps bracket at 134.6 s and
    // 135.2 s.
    EXPECT_EQ(Warnings("宝箱计时开始"), 2);
    h.StepSeconds(59.5f);
    EXPECT_FALSE(ChestOnShow());
    h.StepSeconds(0.6f);
    EXPECT_TRUE(ChestOnShow());
}

TEST_F(ChestMgrTest, WithoutAVideoNoChestShowsUntilTheTimerIsRestarted) {
    chest->StartTimer();
    // ads->MakeVideoReady is left out here. The timer still runs to its end, but the chest stays
    // hidden.
    h.StepSeconds(61.0f);
    EXPECT_EQ(Warnings("宝箱计时结束"), 1);
    EXPECT_FALSE(ChestOnShow());
    EXPECT_TRUE(Only(Reports(), "event").empty());
    // Two further minutes would be time enough for another full round, yet both counts stay at 1:
    // a missed chest does not restart the timer by itself.
    h.StepSeconds(120.0f);
    EXPECT_EQ(Warnings("宝箱计时开始"), 1);
    EXPECT_EQ(Warnings("宝箱计时结束"), 1);
}

TEST_F(ChestMgrTest, DrawDecidesThePrize) {
    struct Case {
        int draw;
        bool buff;
        BUFF_TYPE type;
    };
    // The rows sit on the borders of the ranges: 39 is the last DoubleHit, 40 the first shield
    // buff, 89 the last one, and 90 already gives no prize, returned as null. The type in the two
    // rows without a prize is a filler that is not read.
    for (const Case& c :
         {Case{0, true, BUFF_TYPE::DoubleHit}, Case{39, true, BUFF_TYPE::DoubleHit},
          Case{40, true, BUFF_TYPE::ThrothroughSheild},
          Case{89, true, BUFF_TYPE::ThrothroughSheild}, Case{90, false, BUFF_TYPE::DoubleHit},
          Case{99, false, BUFF_TYPE::DoubleHit}}) {
        const auto prize = ChestMgr::PrizeOfDraw(c.draw);
        ASSERT_EQ(prize != nullptr, c.buff) << c.draw;
        if (prize) {
            EXPECT_EQ(prize->buffType, c.type) << c.draw;
        }
    }
}

TEST_F(ChestMgrTest, TappingTheChestTakesItAwayAndDrawsWithTheGameRandom) {
    ads->MakeVideoReady();
    chest->StartTimer();
    h.StepSeconds(60.1f);
    ASSERT_TRUE(ChestOnShow());
    // Seeding, drawing once and seeding again with the same value makes the tap draw the same
    // number, so the test need not know which prize it is. It holds only while the tap's draw is
    // the first use of Random after the second seeding; do not step frames in between.
    engine::Random::InitState(77);
    const auto expected = ChestMgr::PrizeOfDraw(engine::Random::Range(0, 100));
    engine::Random::InitState(77);
    Press(battle, "chest/chestBtn");
    EXPECT_FALSE(ChestOnShow());
    EXPECT_FALSE(chest->showChestTimerActive);
    ASSERT_EQ(chest->battleBuff != nullptr, expected != nullptr);
    if (expected) {
        EXPECT_EQ(chest->battleBuff->buffType, expected->buffType);
    }
    // The countdown stopped with the tap: no withdrawal, no new timer.
    h.StepSeconds(20.0f);
    EXPECT_EQ(Warnings("宝箱计时开始"), 1);
}

TEST_F(ChestMgrTest, BuffCountsOnlyTimeSpentFiring) {
    WithCannon(true);
    const auto buff = Running(BUFF_TYPE::DoubleHit);
    EXPECT_TRUE(Shown(battle, "chest/doubleDamageBuff"));
    EXPECT_FALSE(Shown(battle, "chest/throughBuff"));
    EXPECT_FLOAT_EQ(chest->doubleDamageBuffTimer, 25.0f);

    h.StepSeconds(10.0f);
    EXPECT_NEAR(chest->doubleDamageBuffTimer, 15.0f, 0.05f);
    EXPECT_EQ(TextOf(battle, "chest/doubleDamageBuff/time"), "15s");
    // 15 of 25 seconds are left, so the mask is filled to 15 / 25 = 0.6.
    EXPECT_NEAR(chest->doubleDamageBuffImage->fillAmount(), 0.6f, 0.01f);

    gun->pausing = true;  // a panel holds the cannon
    // Thirty seconds is more than the buff's whole life, so any counting while paused would have
    // ended it.
    h.StepSeconds(30.0f);
    EXPECT_NEAR(chest->doubleDamageBuffTimer, 15.0f, 0.05f);
    gun->pausing = false;
    gun->isfiring = false;  // between towers
    h.StepSeconds(5.0f);
    EXPECT_NEAR(chest->doubleDamageBuffTimer, 15.0f, 0.05f);
    EXPECT_EQ(data().GameBuff.size(), 1u);

    gun->isfiring = true;
    // 10 s and 14.5 s of firing leave half a second, so the indicator is still up; the next second
    // ends the buff.
    h.StepSeconds(14.5f);
    EXPECT_TRUE(Shown(battle, "chest/doubleDamageBuff"));
    h.StepSeconds(1.0f);
    EXPECT_FALSE(Shown(battle, "chest/doubleDamageBuff"));
    EXPECT_TRUE(data().GameBuff.empty());
    EXPECT_EQ(chest->battleBuff, nullptr);
    // Both labels go back to the full time when a buff ends, including the one that was not
    // running.
    EXPECT_EQ(TextOf(battle, "chest/doubleDamageBuff/time"), "25s");
    EXPECT_EQ(TextOf(battle, "chest/throughBuff/time"), "25s");
}

TEST_F(ChestMgrTest, ShieldThroughBuffRunsOnItsOwnIndicator) {
    WithCannon(true);
    Running(BUFF_TYPE::ThrothroughSheild);
    EXPECT_TRUE(Shown(battle, "chest/throughBuff"));
    EXPECT_FALSE(Shown(battle, "chest/doubleDamageBuff"));
    h.StepSeconds(5.0f);
    EXPECT_EQ(TextOf(battle, "chest/throughBuff/time"), "20s");
    EXPECT_FLOAT_EQ(chest->doubleDamageBuffTimer, 0.0f);
    // Together with the 5 s before, this is 25.5 s of firing, just past the 25 s life.
    h.StepSeconds(20.5f);
    EXPECT_FALSE(Shown(battle, "chest/throughBuff"));
    EXPECT_TRUE(data().GameBuff.empty());
}

TEST_F(ChestMgrTest, NewBuffEndsTheOneStillRunning) {
    WithCannon(true);
    const auto first = Running(BUFF_TYPE::DoubleHit);
    h.StepSeconds(3.0f);
    const auto second = Running(BUFF_TYPE::ThrothroughSheild);
    // Only the newer buff is left in the list, although the first still had 22 s to run.
    EXPECT_EQ(data().GameBuff, std::vector<std::shared_ptr<BattleBuff>>{second});
    EXPECT_FALSE(Shown(battle, "chest/doubleDamageBuff"));
    EXPECT_TRUE(Shown(battle, "chest/throughBuff"));
    // Counted from the second start, which gets its full 25 s and inherits nothing from the first.
    h.StepSeconds(25.5f);
    EXPECT_TRUE(data().GameBuff.empty());
    EXPECT_FALSE(Shown(battle, "chest/throughBuff"));
}

TEST_F(ChestMgrTest, EndOfTheBattleCancelsTheChestAndTheBuffs) {
    ads->MakeVideoReady();
    chest->StartTimer();
    Running(BUFF_TYPE::DoubleHit);
    // This buff is only listed and never started on the chest, so EndGame has to empty the whole
    // list and not just remove the buff on show.
    data().AndBattleBuff(std::make_shared<BattleBuff>(BUFF_TYPE::ThrothroughSheild));
    chest->EndGame();
    EXPECT_TRUE(data().GameBuff.empty());
    EXPECT_FALSE(Shown(battle, "chest/doubleDamageBuff"));
    EXPECT_FLOAT_EQ(chest->doubleDamageBuffTimer, 0.0f);
    h.StepSeconds(61.0f);
    // The running minute is cancelled, not merely ignored: its end is not even logged after 61 s.
    EXPECT_EQ(Warnings("宝箱计时结束"), 0);
    EXPECT_FALSE(ChestOnShow());
}

TEST_F(ChestMgrTest, ShowingTheHudAgainClearsTheIndicators) {
    WithCannon(true);
    Running(BUFF_TYPE::ThrothroughSheild);
    // No frame has run since the buff started, so the fill is lowered by hand to make the reset to
    // 1 visible.
    chest->throughBuffImage->setFillAmount(0.3f);
    // Switching the node off and on stands for the HUD being shown again; the clearing comes from
    // the re-enabling, with no call to the manager.
    Node(battle, "chest")->SetActive(false);
    Node(battle, "chest")->SetActive(true);
    EXPECT_FALSE(Shown(battle, "chest/throughBuff"));
    EXPECT_FLOAT_EQ(chest->throughBuffImage->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(chest->throughBuffTimer, 0.0f);
}

}  // namespace

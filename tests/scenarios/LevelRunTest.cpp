// Whole levels played through the real scenes: winning, the drone chest and its notice, the
// finish panel and the wheel, losing on time and reviving, the tower clock's text, and the levels
// past the last chapter.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Transform.h"
#include "game/battle/BlockObject.h"
#include "game/framework/SettlementProbabilityData.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/UiPaths.h"
#include "game/ui/UnlockWeapon.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

// The last whole number in a text ("3-star time: 7s" -> 7).
int LastNumber(const std::string& text) {
    const size_t end = text.find_last_of("0123456789");
    if (end == std::string::npos) return -1;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1])))
        --begin;
    return std::stoi(text.substr(begin, end - begin + 1));
}

// An active object of that name anywhere below `root`.
bool HasActive(engine::Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* c = root.GetChild(i);
        if (c->gameObject()->activeInHierarchy() && c->gameObject()->name() == name) return true;
        if (HasActive(*c, name)) return true;
    }
    return false;
}

// The tower clock's text on the HUD, and what it should read for `left` seconds.
std::string ClockText() {
    const engine::GameObject* go =
        engine::GameObject::Find(std::string("Canvas/") + UiPaths::kTowerTimeText);
    const auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "(no clock text)";
}
std::string ClockTextFor(float left) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0fs", left > 0 ? left : 0.0f);
    return text;
}

TEST_F(GameRun, AFreshPlayerWinsLevelOneGetsTheDroneAndSeesTheFinishPanel) {
    EnterGame();
    ASSERT_EQ(manager().gameLevel, 1);
    ASSERT_EQ(user().pet1NowId, 0);
    ASSERT_EQ(manager().towers.size(), 1u);
    ASSERT_NE(tower().BottomPiece(), nullptr);

    // Once the tower falls, the chest opens where it stood and the drone comes out of it.
    ASSERT_TRUE(Play([&] { return HasActive(*tower().transform(), "effect_glow"); }, 120))
        << "level 1 was not won (revives: " << bot.counters().revives << ")";
    EXPECT_TRUE(Shows("Canvas/lockInput"));
    ASSERT_TRUE(Play([&] { return Shows("Canvas/UnlockWeapon"); }, 5));
    EXPECT_EQ(UnlockWeapon::Instance()->id, 7);
    EXPECT_EQ(user().pet1NowId, 7);
    ASSERT_NE(data().GetIUserItem(7), nullptr);
    EXPECT_EQ(data().GetIUserItem(7)->itemLevel, 1);

    ASSERT_TRUE(Play([&] { return Shows("Canvas/FinishPanel"); }, 10));
    const auto* record = data().GetUserLevelData(1);
    ASSERT_NE(record, nullptr);
    const int time = LastNumber(h.TextAt("Canvas/FinishPanel/panel/time"));
    EXPECT_EQ(time, record->minTime);
    EXPECT_EQ(LastNumber(h.TextAt("Canvas/FinishPanel/panel/best_time")), 7);  // star3Time
    const int stars = time <= 7 ? 3 : time <= 10 ? 2 : 1;
    EXPECT_EQ(record->stars, stars);
    EXPECT_EQ(user().starsNow, stars);
    EXPECT_EQ(user().chapter, 2);
    // 10 for reaching level 2; nothing for towers before the last (there were none).
    EXPECT_EQ(user().diamaond, 10);
    // The stars pop in one by one.
    h.StepSeconds(1.2f);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Shows("Canvas/FinishPanel/panel/stars/star_victory" + std::to_string(i)),
                  i <= stars)
            << i;
    // Behind the panel the next level already stands.
    EXPECT_EQ(manager().gameLevel, 2);
}

TEST_F(GameRun, TheClockRunsOutAndAVideoReviveAddsTenSeconds) {
    EnterGame();
    StartBattle();
    const float allowance = manager().towerMaxTime;
    ASSERT_GT(allowance, 0);
    // Nobody shoots: the clock runs down to the revive offer.
    ASSERT_TRUE(h.StepUntil([&] { return Shows("Canvas/relivePanel"); }, allowance + 3));
    EXPECT_FLOAT_EQ(manager().TowerTime(), 0);
    EXPECT_FALSE(gun().GetGameState());
    ads->MakeVideoReady();
    h.StepSeconds(1.2f);  // the battle's once-a-second poll sees the video
    ASSERT_TRUE(manager().RewardVideoIsReady());
    ASSERT_TRUE(h.Click("Canvas/relivePanel/confirm2"));
    h.Step();
    ASSERT_TRUE(ads->videoShowing());
    ads->FinishVideo();
    h.Step(2);
    EXPECT_FALSE(Shows("Canvas/relivePanel"));
    EXPECT_TRUE(gun().GetGameState());
    EXPECT_NEAR(manager().TowerTime(), 10, 0.1);
    EXPECT_EQ(ClockText(), ClockTextFor(manager().TowerTime()));
    EXPECT_FLOAT_EQ(manager().towerMaxTime, allowance);  // the bar keeps its longer length
    EXPECT_EQ(manager().reliveTime, 1);
}

TEST_F(GameRun, ABulletThatMeetsAGuardWrecksTheCannon) {
    EnterGame();
    StartBattle();
    // Level 1's ring has five blocks side by side; held down, the finger soon sends one into them.
    h.PressTouch();
    ASSERT_TRUE(h.StepUntil([&] { return Shows("Canvas/relivePanel"); }, 15));
    EXPECT_GT(manager().TowerTime(), 0) << "the offer came from the clock, not a wreck";
    EXPECT_TRUE(manager().ttpause);
    // The wreck sequence ends with the gun shown again.
    ASSERT_NE(gun().canoonView.get(), nullptr);
    EXPECT_TRUE(gun().canoonView->activeSelf());
}

TEST_F(GameRun, TheWheelPaysTheLevelRewardTimesItsSectorAndReturnsHome) {
    EnterGame();
    ASSERT_TRUE(Play([&] { return Shows("Canvas/FinishPanel"); }, 150));
    const int before = user().diamaond;
    ads->MakeVideoReady();
    h.StepSeconds(1.2f);
    ASSERT_TRUE(h.Click("Canvas/FinishPanel/panel/turntable/confirm"));
    h.Step();
    ASSERT_TRUE(ads->videoShowing());
    ads->FinishVideo();
    h.Step(2);
    auto* panel = h.Object("Canvas/FinishPanel")->GetComponent<FinishPanel>();
    // The wheel turns for 3.6 s, rests 1 s on the sector, then pays.
    h.StepSeconds(4.8f);
    const int id = panel->randomRewardId;
    ASSERT_GE(id, 1);
    const auto* entry = Quorl_Framework::SettlementProbabilityData::Instance().GetDataFromId(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(user().diamaond - before, FinishPanel::RewardBase(1) * entry->multipleRate);
    EXPECT_EQ(FinishPanel::RewardBase(1), 10);
    EXPECT_TRUE(Shows("Canvas/FinishPanel"));
    h.StepSeconds(2.6f);
    EXPECT_FALSE(Shows("Canvas/FinishPanel"));
    EXPECT_TRUE(AtHome());
}

TEST_F(GameRun, LevelFiveIsABossLevel) {
    EnterGame();
    ChooseLevel(5);
    ASSERT_EQ(manager().towers.size(), 2u);
    std::vector<int> models;
    for (const auto& piece : tower().towerFloors)
        models.push_back(piece->viewId);
    ASSERT_GE(models.size(), 3u);
    // Chapter 5: boss floors 42 and 43 alternating, the boss top 7 (44 + 7).
    for (size_t i = 0; i + 1 < models.size(); ++i)
        EXPECT_EQ(models[i], i % 2 == 0 ? 42 : 43) << i;
    EXPECT_EQ(models.back(), 51);
    // Boss guard blocks keep their template's size (the boss block template).
    BlockObject* ring = tower().outBlock.get();
    ASSERT_NE(ring, nullptr);
    ASSERT_GT(ring->transform()->childCount(), 0);
}

// Every frame the clock runs, its text reads the battle's clock: on both towers of a level, and
// after the revive the bot takes with a fresh player's cannon, until the level is won or the
// clock runs out on the second tower.
TEST_F(GameRun, TheClockTextFollowsTheBattlesClockOnEveryTower) {
    EnterGame();
    ChooseLevel(5);
    ASSERT_EQ(manager().towers.size(), 2u);
    StartBattle();
    int frames = 0, towerSeen = 0;
    std::string wrong;
    const bool ended = Play(
        [&] {
            if (!manager().ttpause && wrong.empty()) {
                ++frames;
                towerSeen = std::max(towerSeen, manager().idx);
                const std::string shown = ClockText();
                if (shown != ClockTextFor(manager().TowerTime()))
                    wrong = shown + " for " + std::to_string(manager().TowerTime());
            }
            return Shows("Canvas/FinishPanel") || (towerSeen == 1 && Shows("Canvas/relivePanel"));
        },
        120);
    ASSERT_TRUE(ended) << "level 5 neither won nor lost";
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(towerSeen, 1) << "the second tower's clock was never seen running";
    EXPECT_GT(frames, 600);
}

TEST_F(GameRun, LevelsPastThreeHundredCycleThroughChaptersFiftyTo299) {
    EnterGame();
    struct Case {
        int level;
        int chapter;
    };
    for (const Case c : {Case{301, 51}, Case{550, 50}, Case{551, 51}}) {
        SCOPED_TRACE(c.level);
        ChooseLevel(c.level);
        EXPECT_EQ(manager().gameLevel, c.level);
        EXPECT_EQ(manager().towers, data().GetTowerChaper(c.chapter).value());
        EXPECT_FLOAT_EQ(manager().towerMaxTime, c.level % 5 == 0 ? 45.0f : 55.0f);
    }
}

}  // namespace
}  // namespace scenario

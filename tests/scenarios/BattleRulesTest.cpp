// The battle's rules met in a real game: the laser against the guards, a chest buff's double
// damage and its 25 seconds of firing, the hit-point bar following the hits.
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/bot/ShotForecast.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/battle/BlockObject.h"
#include "game/battle/Bullets.h"
#include "game/battle/ChestMgr.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

using gapshot::bot::PlanarAngle;
using gapshot::bot::WrapDegrees;

// The bullets flying now.
std::vector<Bullets*> InFlight(BulletsGun& gun) {
    std::vector<Bullets*> out;
    for (Bullets* b : gun.gameObject()->GetComponentsInChildren<Bullets>())
        if (!b->isEnergy) out.push_back(b);
    return out;
}

// Stops the ring and turns it so that `block` stands on the line from the tower to the cannon.
void HoldOnTheLine(BlockObject& ring, engine::Transform& block, const engine::Vec3& cannon) {
    ring.speedExt = 0;
    engine::Transform& t = *ring.transform();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const float off = WrapDegrees(PlanarAngle(t.position(), block.position()) -
                                      PlanarAngle(t.position(), cannon));
        if (std::abs(off) < 0.5f) return;
        // A turn about the vertical axis moves the planar angle the other way round.
        t.setLocalEulerAngles(t.localEulerAngles() + engine::Vec3(0, off, 0));
    }
}

// On level 1 the bullets strike the floors' own colliders: the bar's number and fill must move
// with those hits as they do with hits on the tower.
TEST_F(GameRun, TheHitPointBarFollowsTheHitsOnLevelOne) {
    EnterGame();
    StartBattle();
    const std::string number = "Canvas/battlePanel/bloodBg/blood_num";
    const std::string floors = "Canvas/battlePanel/bloodBg/floorText";
    const auto* bar =
        h.Object("Canvas/battlePanel/bloodBg/bloodPrc")->GetComponent<engine::Image>();
    const std::string first = h.TextAt(floors);
    std::set<std::string> seen;
    float lowestFill = 1;
    Play(
        [&] {
            if (h.TextAt(floors) != first) return true;
            seen.insert(h.TextAt(number));
            lowestFill = std::min(lowestFill, bar->fillAmount());
            return false;
        },
        20);
    EXPECT_NE(h.TextAt(floors), first) << "the first floor never broke";
    EXPECT_GE(seen.size(), 3u) << "the number stood still while the floor was hit";
    EXPECT_LT(lowestFill, 0.7f) << "the bar stood still while the floor was hit";
}

TEST_F(GameRun, TheLaserBreaksAFloorAndSwitchesOffTheGuardsItTouches) {
    EnterGame();
    StartBattle();
    BlockObject* ring = tower().outBlock.get();
    ASSERT_NE(ring, nullptr);
    ASSERT_GT(ring->transform()->childCount(), 0);
    engine::Transform& block = *ring->transform()->GetChild(0);
    HoldOnTheLine(*ring, block, gun().transform()->position());
    const int pieces = tower().PieceCount();
    const int hp = tower().getCurrentFloorHp();
    ASSERT_GT(hp, static_cast<int>(gun().attackValue));  // one bullet would not break it

    gun().energy = gun().energyMax;
    gun().isEnergyOn = true;
    ui().ShowLaserBtn();
    ASSERT_TRUE(h.Click("Canvas/battlePanel/laserBtn"));
    h.StepSeconds(2);
    EXPECT_FALSE(block.gameObject()->activeSelf()) << "the ball went through the guard untouched";
    EXPECT_EQ(tower().PieceCount(), pieces - 1) << "the floor it struck did not break";
    EXPECT_FALSE(Shows("Canvas/relivePanel")) << "the ball must not wreck the cannon";
    EXPECT_FLOAT_EQ(gun().energy, 0);
}

TEST_F(GameRun, AChestBuffDoublesTheDamageForTwentyFiveSecondsOfFiring) {
    EnterGame();
    ChooseLevel(10);
    StartBattle();
    // A long fight: floors that no bullet breaks and a clock that does not run out.
    for (const auto& piece : tower().towerFloors) {
        piece->healthValue = 1e9f;
        piece->count = piece->countBase = 1000000000;
    }
    manager().towerMaxTime = 1000;
    manager().TowerTime(1000);

    // The chest's double-damage prize (a draw of 0 to 39), paid by a video.
    ads->MakeVideoReady();
    h.StepSeconds(1.2f);
    ui().SetChestPopupState(std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit));
    ASSERT_TRUE(Shows("Canvas/chestPopup"));
    ASSERT_TRUE(h.Click("Canvas/chestPopup/watchAds_button"));
    h.Step();
    ASSERT_TRUE(ads->videoShowing());
    ads->FinishVideo();
    h.StepSeconds(1.5f);  // the prize flies to its place on the HUD
    ASSERT_EQ(data().GameBuff.size(), 1u);
    EXPECT_TRUE(Shows("Canvas/battlePanel/chest/doubleDamageBuff"));

    const float damage = gun().attackValue;
    float doubled = 0, plain = 0;
    auto watch = [&] {
        for (Bullets* b : InFlight(gun()))
            (b->attackValue > damage * 1.5f ? doubled : plain) += 1;
        return false;
    };
    Play(watch, 20);
    EXPECT_GT(doubled, 0) << "no bullet carried double damage";
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(data().GameBuff.size(), 1u);

    // Held by a panel, the buff does not run down.
    const float left = ChestMgr::Instance()->doubleDamageBuffTimer;
    gun().pauseFire();
    h.StepSeconds(10);
    EXPECT_FLOAT_EQ(ChestMgr::Instance()->doubleDamageBuffTimer, left);
    gun().resumeFire();

    Play([&] { return data().GameBuff.empty(); }, 10);
    EXPECT_TRUE(data().GameBuff.empty()) << "the buff outlived its 25 s of firing";
    EXPECT_FALSE(Shows("Canvas/battlePanel/chest/doubleDamageBuff"));
    doubled = plain = 0;
    h.Step(60);  // bullets fired before the end have landed
    Play(watch, 3);
    EXPECT_GT(plain, 0);
    EXPECT_EQ(doubled, 0);
}

}  // namespace
}  // namespace scenario

/*
 * Drives the cannon through its public calls and the frame clock, then checks what it leaves in
 * the scene and what it tells its links. Shots are judged by the bullets found under the gun, hits
 * by calling EnergyAnd directly, and drones, laser, wreck and end of the attempt by the recorder's
 * lists. Firing needs both StartFiring and a press, and time moves just when a test steps it, so
 * expectations follow from the sum of the steps. Parameterised fixtures repeat a scenario for
 * buffs, for the top's points and for sound on and off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BulletsGunFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchButton.h"
#include "game/battle/BattleInput.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/battle/TowerLinks.h"

using namespace cannontest;

namespace {

// The model is the bullet's first child, and its name tells the template it was copied from, such
// as "look3(Clone)". A bullet without a model gives an empty string, which then fails the
// comparison and not the lookup.
std::string LookOf(const Bullets* b) {
    const auto& kids = b->transform()->children();
    return kids.empty() ? "" : kids.front()->gameObject()->name();
}

}  // namespace

// ---- cadence

TEST_F(CannonTest, HoldingFiresAfterTheLoadingTimeThenEveryHalfSecondAndReleaseStops) {
    // The readings fall at 1.95, 2.05, 2.5, 2.6 and 3.1 s after the start, on either side of each
    // expected shot.
    gun->StartFiring();
    gun->OnPress();
    h.StepSeconds(1.95f);
    EXPECT_TRUE(Flying().empty()) << "no shot during the loading time";
    h.StepSeconds(0.1f);
    EXPECT_EQ(Flying().size(), 1u);
    h.StepSeconds(0.45f);
    EXPECT_EQ(Flying().size(), 1u) << "the next shot waits its half second";
    h.StepSeconds(0.1f);
    EXPECT_EQ(Flying().size(), 2u);
    h.StepSeconds(0.5f);
    EXPECT_EQ(Flying().size(), 3u);

    gun->OnRelease();
    h.StepSeconds(1.5f);
    EXPECT_EQ(Flying().size(), 3u);
    // The half second ran out during the release, so the first frame of the new press fires. It
    // fires one shot and does not make up for those missed in 1.5 s.
    gun->OnPress();
    h.Step();
    EXPECT_EQ(Flying().size(), 4u) << "the cadence was already due";
}

TEST_F(CannonTest, TheFingerOfTheBattlesInputPressesAndReleasesTheTrigger) {
    // The fixture's rig is switched off so that the second cannon is the one to answer the finger.
    // That cannon has no templates or paths, which is enough for following pressing.
    rig->SetActive(false);
    engine::GameObject* other = engine::GameObject::Create("rig2", nullptr, false);
    auto* cannon =
        engine::GameObject::Create("cannon", other->transform())->AddComponent<BulletsGun>();
    other->SetActive(true);

    BattleInput::Send(BattleCommand::Press);
    h.Step();
    EXPECT_TRUE(cannon->pressing);
    BattleInput::Send(BattleCommand::Release);
    h.Step();
    EXPECT_FALSE(cannon->pressing);

    engine::DestroyImmediate(other);
    // The command itself still takes effect and the finger counts as down; just the listener of
    // the destroyed cannon is gone.
    BattleInput::Send(BattleCommand::Press);  // a destroyed cannon is not called
    h.Step();
    EXPECT_TRUE(BattleInput::Pressed());
}

TEST_F(CannonTest, NothingFiresWhileSuspendedOrOff) {
    // A press alone does not start the loading time either: after these 3 s FireAtWill still waits
    // its full 2 s and ends with one bullet.
    gun->OnPress();
    h.StepSeconds(3);
    EXPECT_TRUE(Flying().empty()) << "not firing before StartFiring";

    FireAtWill();
    ASSERT_EQ(Flying().size(), 1u);
    gun->pauseFire();
    EXPECT_TRUE(gun->pausing);
    h.Step();
    EXPECT_TRUE(Flying().empty()) << "bullets in flight go with the pause";
    h.StepSeconds(2);
    EXPECT_TRUE(Flying().empty());
    gun->resumeFire();
    EXPECT_FALSE(gun->pausing);
    // The first shot was about 0.05 s old at the pause, so half a second after resuming one more
    // is due. The loading time of 2 s is not served again.
    h.StepSeconds(0.5f);
    EXPECT_EQ(Flying().size(), 1u) << "the cadence picks up where it stopped";
}

// ---- damage

struct DamageCase {
    const char* name;
    std::vector<BUFF_TYPE> buffs;
    float damage;
    std::string look;
};

class CannonDamage : public CannonTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(CannonDamage, BulletCarriesTheGunsDamageAtItsLevelAndTheBuffsModel) {
    for (BUFF_TYPE b : GetParam().buffs)
        AddBuff(b);
    // The buffs are in place before firing starts, and the helper leaves exactly one bullet to
    // examine.
    FireAtWill();
    const auto flying = Flying();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_FLOAT_EQ(flying[0]->attackValue, GetParam().damage);
    EXPECT_EQ(LookOf(flying[0]), GetParam().look);
    EXPECT_GT(flying[0]->GetComponent<engine::Rigidbody>()->velocity.z, 19.0f) << "fired forward";
}

// Plain damage is 14, as gun 1 is at level 3, and its look is 3. DoubleHit makes it 2 * 14 = 28
// with look 13; ThrothroughSheild changes the look to 12 and leaves the damage. Together they give
// 28 and look 13 in either order: DoubleHit replaces the look when it comes second and ends the
// walk when it comes first.
INSTANTIATE_TEST_SUITE_P(
    Buffs, CannonDamage,
    ::testing::Values(DamageCase{"Plain", {}, 14, "look3(Clone)"},
                      DamageCase{"DoubleHit", {BUFF_TYPE::DoubleHit}, 28, "look13(Clone)"},
                      DamageCase{
                          "ShieldThrough", {BUFF_TYPE::ThrothroughSheild}, 14, "look12(Clone)"},
                      DamageCase{"PierceThenDouble",
                                 {BUFF_TYPE::ThrothroughSheild, BUFF_TYPE::DoubleHit},
                                 28,
                                 "look13(Clone)"},
                      DamageCase{"DoubleEndsTheWalk",
                                 {BUFF_TYPE::DoubleHit, BUFF_TYPE::ThrothroughSheild},
                                 28,
                                 "look13(Clone)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CannonTest, AnUpgradeReachesTheNextShotThroughResetAtkData) {
    // SetLevel changes the stored item and nothing in the gun. ResetAtkData reads it again: 10 + 2
    // * 4 = 18.
    SetLevel(1, 5);
    gun->ResetAtkData();
    EXPECT_FLOAT_EQ(gun->attackValue, 18);
    EXPECT_FLOAT_EQ(gun->pet1Hurt, 0) << "no drone equipped";
}

// ---- streak and charge

TEST_F(CannonTest, HitsWithinTwoSecondsBuildAStreakShownFromTheSecond) {
    gun->StartFiring();
    h.StepSeconds(3);
    gun->EnergyAnd();
    EXPECT_EQ(gun->hitCount, 1);
    // The two gaps are 1.0 and 1.5 s, 2.5 s together, and the streak still reaches 3, so the two
    // seconds run from the latest hit and not from the first.
    h.StepSeconds(1.0f);
    gun->EnergyAnd();
    h.StepSeconds(1.5f);
    gun->EnergyAnd();
    EXPECT_EQ(gun->hitCount, 3);
    // A streak of one is counted but not shown, which is why the list starts at 2 and why the
    // restart further down adds no entry.
    EXPECT_EQ(links->hitCounts, (std::vector<int>{2, 3}));

    h.StepSeconds(2.1f);
    gun->EnergyAnd();
    EXPECT_EQ(gun->hitCount, 1) << "a gap of more than 2 s starts again";
    EXPECT_EQ(links->hitCounts.size(), 2u);
}

TEST_F(CannonTest, HitsChargeTheLaserWhichFiresABallOfTenThousandTimesTheDamage) {
    EXPECT_FALSE(gun->fireEnegyBall()) << "not firing";
    gun->StartFiring();
    EXPECT_FLOAT_EQ(gun->energySpeed, 8) << "needEnergy 100";
    // No time passes in the loop, so nothing drains: 12 hits of 8 make 96, a progress of 0.96. The
    // 13th would make 104 and is capped at 100, which lights the button once.
    for (int i = 0; i < 12; ++i)
        gun->EnergyAnd();
    EXPECT_FALSE(gun->isEnergyOn);
    EXPECT_NEAR(links->laserProgress, 0.96f, 1e-4);
    gun->EnergyAnd();
    EXPECT_TRUE(gun->isEnergyOn);
    EXPECT_FLOAT_EQ(gun->energy, 100);
    EXPECT_EQ(links->laserButtons, 1);
    gun->EnergyAnd();
    EXPECT_EQ(links->laserButtons, 1) << "a full charge takes no more";
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(gun->energy, 100) << "a ready laser does not drain";

    // Firing spends the whole charge and needs no press. The ball carries 14 * 10000 = 140000,
    // from the same attack value as an ordinary bullet.
    ASSERT_TRUE(gun->fireEnegyBall());
    EXPECT_FLOAT_EQ(gun->energy, 0);
    EXPECT_FALSE(gun->isEnergyOn);
    const auto flying = Flying();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_TRUE(flying[0]->isEnergy);
    EXPECT_FLOAT_EQ(flying[0]->attackValue, 140000);
    EXPECT_EQ(LookOf(flying[0]), "look6(Clone)") << "the gun's skill effect";
}

TEST_F(CannonTest, TheChargeDrainsFourPerSecondAndSurvivesOnlyAMidStop) {
    gun->StartFiring();
    // Five hits of 8 give 40, and two seconds at 4 per second take 8 away, leaving 32. The
    // tolerance allows for the drain of a few frames.
    for (int i = 0; i < 5; ++i)
        gun->EnergyAnd();
    h.StepSeconds(2.0f);
    EXPECT_NEAR(gun->energy, 40 - 8, 0.2f);
    EXPECT_NEAR(links->laserProgress, gun->energy / 100, 1e-4);

    const float kept = gun->energy;
    // Both calls stop the firing; the flag decides about the charge. True keeps it for a stop
    // within the battle, false clears it and also reports a progress of 0, so the display does not
    // keep the old value.
    gun->Reset(true);
    EXPECT_FALSE(gun->isfiring);
    EXPECT_FLOAT_EQ(gun->energy, kept);
    gun->StartFiring();
    gun->Reset(false);
    EXPECT_FLOAT_EQ(gun->energy, 0);
    EXPECT_FLOAT_EQ(links->laserProgress, 0);
}

TEST_F(CannonTest, AGunThatNeedsLessEnergyChargesFaster) {
    // The need is changed before StartFiring, which works out the charge per hit. Half the need
    // gives twice the charge: 8 at 100, 16 at 50.
    Script::Data::DataManager::Instance().itemsConfigs[1].needEnergy = 50;
    gun->StartFiring();
    EXPECT_FLOAT_EQ(gun->energySpeed, 16);
}

// ---- only the top left

TEST_F(CannonTest, WhileOnlyTheTopIsLeftEveryTopsWorthOfShotsSkipsAFrame) {
    // FireAtWill leaves the count at 1. The second shot brings it to 2, the limit here. When the
    // third is due the count goes back to 0 with no bullet, and the very next frame fires, so the
    // limit costs one frame and not a whole half second.
    links->finalCount = 2;
    links->floorHP = 2;
    FireAtWill();
    ASSERT_EQ(gun->getBulletCount(), 1);
    // StepUntil stops on the frame in which the count changes, which makes the single skipped
    // frame visible.
    ASSERT_TRUE(h.StepUntil([&] { return gun->getBulletCount() != 1; }, 1));
    ASSERT_EQ(gun->getBulletCount(), 2);
    const size_t fired = Flying().size();

    ASSERT_TRUE(h.StepUntil([&] { return gun->getBulletCount() != 2; }, 1));
    EXPECT_EQ(gun->getBulletCount(), 0) << "the count starts again";
    EXPECT_EQ(Flying().size(), fired) << "and that frame fires nothing";
    h.Step();
    EXPECT_EQ(gun->getBulletCount(), 1);
    EXPECT_EQ(Flying().size(), fired + 1);
}

TEST_F(CannonTest, WithFloorsLeftTheShotCountIsNotCapped) {
    links->finalCount = 0;
    links->floorHP = 2;
    FireAtWill();
    // 2.05 + 1.6 = 3.65 s hold the shots at about 2.0, 2.5, 3.0 and 3.5 s. Four is beyond the 2
    // that would end the count if just the top were left.
    h.StepSeconds(1.6f);
    EXPECT_EQ(gun->getBulletCount(), 4);
}

// ---- drones

TEST_F(CannonTest, OwnedDronesFlyOnlyWhileFiringAndHitOnTheirOwnCadence) {
    auto& user = Script::Data::DataManager::Instance().User();
    user.pet1NowId = 7;
    user.pet2NowId = 12;
    AddBuff(BUFF_TYPE::DoubleHit);
    engine::Transform* path1 = rig->transform()->Find("lujing1");
    engine::Transform* path2 = rig->transform()->Find("lujing2");

    // This loads the drones' data outside a battle, so the paths must stay hidden until
    // StartFiring.
    gun->ResetData(true);
    EXPECT_FALSE(path1->gameObject()->activeSelf()) << "drones show in battle only";

    gun->StartFiring();
    EXPECT_TRUE(path1->gameObject()->activeSelf());
    EXPECT_TRUE(path2->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gun->pet1Hurt, 6);
    EXPECT_FLOAT_EQ(gun->pet2Hurt, 20);
    ASSERT_NE(gun->GetPetGo(0), nullptr);
    EXPECT_EQ(gun->GetPetGo(0)->name(), "model7(Clone)");
    EXPECT_EQ(gun->GetPetGo(0)->transform()->parent()->name(), "Line001");
    EXPECT_EQ(gun->GetPetGo(1)->name(), "model12(Clone)");
    // Places outside 0 and 1 give null, on both sides, so callers need no range check of their
    // own.
    EXPECT_EQ(gun->GetPetGo(2), nullptr);
    EXPECT_EQ(gun->GetPetGo(-1), nullptr);

    // The finger is never pressed here: drones shoot on StartFiring alone. Their damages of 6 and
    // 20 tell the two apart in the shared list.
    h.StepSeconds(3.2f);
    const auto n1 = std::count(links->buffHurts.begin(), links->buffHurts.end(), 6.0f);
    const auto n2 = std::count(links->buffHurts.begin(), links->buffHurts.end(), 20.0f);
    // The counts must add up to the whole list. Had DoubleHit reached the drones, entries of 12 or
    // 40 would be left over.
    EXPECT_EQ(n1 + n2, static_cast<long>(links->buffHurts.size())) << "buffs leave drones alone";
    EXPECT_EQ(n1, 7);
    EXPECT_EQ(n2, 2);

    // The stop hides both paths and ends the shooting: 2 s would have brought several more hits.
    gun->Reset(false);
    EXPECT_FALSE(path1->gameObject()->activeSelf());
    EXPECT_FALSE(path2->gameObject()->activeSelf());
    const size_t before = links->buffHurts.size();
    h.StepSeconds(2.0f);
    EXPECT_EQ(links->buffHurts.size(), before);
}

TEST_F(CannonTest, ANewDroneReplacesTheOldModelWithAChangeFlash) {
    auto& user = Script::Data::DataManager::Instance().User();
    user.pet1NowId = 7;
    gun->StartFiring();
    engine::Transform* path1 = rig->transform()->Find("lujing1");
    EXPECT_NE(path1->Find("fx13(Clone)"), nullptr);
    EXPECT_EQ(gun->pet1Id, 7);
    EXPECT_FALSE(rig->transform()->Find("lujing2")->gameObject()->activeSelf())
        << "a drone not owned stays hidden";
    EXPECT_FLOAT_EQ(gun->pet2Hurt, 0);

    h.StepSeconds(2.1f);
    EXPECT_EQ(path1->Find("fx13(Clone)"), nullptr) << "the flash is removed after 2 s";
    // The second start rebuilds the model of the same drone. The step after it lets the old copy
    // go, so one child under Line001 means that it was replaced and not doubled.
    gun->StartFiring();
    h.Step();
    EXPECT_EQ(path1->Find("fx13(Clone)"), nullptr) << "the same drone shows no flash";
    EXPECT_EQ(path1->Find("Line001")->childCount(), 1) << "the old model is replaced";
}

// The drones' damage through the tower as the battle manager passes it on (the current tower's
// onHit without the shake), to the tower's own report of a win.
class DroneAgainstTop : public CannonTest, public ::testing::WithParamInterface<int> {
  protected:
    // Stands in for the battle on the tower's side and keeps each result the tower reports; false
    // is a win.
    struct TowerReport : TowerLinks {
        std::vector<bool> finishes;
        void finishGame(bool isfail) override { finishes.push_back(isfail); }
    };
    // Records a drone's hit as before and then hands it to the tower with the shake turned off.
    // The reference is tested first, so a tower that is gone gets no call.
    struct ToTower : RecordingLinks {
        engine::Ref<TowerBuilder> tower;
        void BuffHurt(float hurt) override {
            RecordingLinks::BuffHurt(hurt);
            if (tower) tower->onHit(hurt, false);
        }
    };

    void SetUp() override {
        CannonTest::SetUp();
        auto report = std::make_unique<TowerReport>();
        towerReport = report.get();
        TowerLinks::Use(std::move(report));

        auto toTower = std::make_unique<ToTower>();
        // The resources are taken from the first recorder while it is still in use. links is
        // pointed at the new one before the move further down, since the unique_ptr is empty
        // afterwards.
        toTower->res = links->res;
        engine::GameObject* slot = engine::GameObject::Create("slot0");
        toTower->tower = slot->AddComponent<TowerBuilder>();
        // The tower consists of its top alone, so each hit goes to that piece and the test's
        // parameter is all that stands between the drone and a win.
        top = engine::GameObject::Create("top", slot->transform())->AddComponent<TowerFloorData>();
        top->objectMode = OBTYPE::TOWERFINAL;
        top->InitData(GetParam());
        toTower->tower->towerFloors.emplace_back(top);
        links = toTower.get();
        CannonLinks::Use(std::move(toTower));
    }

    TowerReport* towerReport = nullptr;
    TowerFloorData* top = nullptr;
};

TEST_P(DroneAgainstTop, ADroneShotOfAtLeastTheTopsPointsWinsTheTower) {
    Script::Data::DataManager::Instance().User().pet1NowId = 7;  // 6 a shot
    gun->StartFiring();
    // 0.45 s hold exactly one drone shot, well before the gun's loading time is over. A top of 3
    // or 6 points falls to the 6 damage and the win is reported once; a top of 9 keeps 3 and
    // nothing is reported.
    h.StepSeconds(0.45f);
    ASSERT_EQ(links->buffHurts, (std::vector<float>{6}));
    if (GetParam() <= 6) {
        EXPECT_EQ(towerReport->finishes, (std::vector<bool>{false}));
    } else {
        EXPECT_TRUE(towerReport->finishes.empty());
        EXPECT_FLOAT_EQ(top->healthValue, static_cast<float>(GetParam()) - 6);
    }
}

// One value below the drone's damage, one equal to it and one above, so the exact match is covered
// as well.
INSTANTIATE_TEST_SUITE_P(TopPoints, DroneAgainstTop, ::testing::Values(3, 6, 9));

// ---- gun model and aura

TEST_F(CannonTest, TheGunModelSitsOnTheRigAndTheBuffAuraOnlyWhileFiring) {
    // The model is there without StartFiring, built when the cannon woke. It hangs on the rig
    // beside the cannon, not under it.
    ASSERT_NE(gun->canoonView.get(), nullptr);
    EXPECT_EQ(gun->canoonView->name(), "model0(Clone)");
    EXPECT_EQ(gun->canoonView->transform()->parent(), rig->transform());
    EXPECT_EQ(gun->canoonView->transform()->localPosition(), engine::Vec3(0, 0.1f, 0));

    AddBuff(BUFF_TYPE::ThrothroughSheild);
    gun->FreshBuffBattle();
    EXPECT_EQ(gun->buffState.get(), nullptr);
    gun->StartFiring();
    ASSERT_NE(gun->buffState.get(), nullptr);
    EXPECT_EQ(gun->buffState->name(), "fx11(Clone)");

    // A change in the list of buffs does not show by itself. FreshBuffBattle replaces the aura,
    // and while firing it does so at once: fx11 for ThrothroughSheild, fx12 for DoubleHit.
    Script::Data::DataManager::Instance().GameBuff.clear();
    AddBuff(BUFF_TYPE::DoubleHit);
    gun->FreshBuffBattle();
    ASSERT_NE(gun->buffState.get(), nullptr);
    EXPECT_EQ(gun->buffState->name(), "fx12(Clone)");
    gun->Reset(false);
    EXPECT_EQ(gun->buffState.get(), nullptr);
}

TEST_F(CannonTest, ChangingTheGunSwapsTheModelWithAFlashAndOnlyThen) {
    auto& dm = Script::Data::DataManager::Instance();
    // Gun 2 must have its configuration and an owned level before it is chosen. At level 1 its
    // attack is the base of 30, its mode 1 picks model1, and its need of 50 gives 16 charge per
    // hit.
    dm.itemsConfigs[2] = Item(2, 1, 30, 5, 1, 4, 7, 50);
    SetLevel(2, 1);
    h.StepSeconds(2.1f);  // the flash of the first gun has gone

    gun->ResetData(true);
    h.Step();
    EXPECT_EQ(gun->canoonView->transform()->Find("fx13(Clone)"), nullptr) << "same gun";

    dm.User().gunNowId = 2;
    gun->ResetData(true);
    EXPECT_EQ(gun->canoonView->name(), "model1(Clone)");
    EXPECT_NE(gun->canoonView->transform()->Find("fx13(Clone)"), nullptr);
    EXPECT_EQ(gun->gunId, 2);
    EXPECT_FLOAT_EQ(gun->attackValue, 30);
    EXPECT_FLOAT_EQ(gun->energySpeed, 16);
    // The old model is still counted until a frame has passed; a fifth child after the step would
    // mean that it was left behind.
    h.Step();
    EXPECT_EQ(rig->transform()->childCount(), 4) << "cannon, two paths and one gun model";
}

// ---- the wreck

TEST_F(CannonTest, AWreckLocksInputShakesAndLosesTheAttemptAfterItsTimings) {
    // The shake looks for a camera tagged MainCamera, which the fixture does not have, so the test
    // adds one and remembers where it stood.
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera", rig->transform());
    camGo->setTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    camGo->transform()->setLocalPosition({0, 10.69f, -7.85f});
    const engine::Vec3 view = camGo->transform()->localPosition();
    FireAtWill();
    // The counter belongs to the application and is not tied to this cannon, so the test compares
    // it with the value before the wreck.
    const int vibrations = engine::Application::vibrations();
    // Everything up to the lock happens within this call. The rest follows in time: the ricochet
    // at first, the shake with the gun hidden by 0.7 s, and the lost attempt by 1.7 s.
    gun->StartErrorAmin({0, 0, 5});
    EXPECT_TRUE(gun->pausing);
    EXPECT_FALSE(gun->isfiring);
    EXPECT_EQ(links->clockStops, (std::vector<bool>{true}));
    EXPECT_EQ(links->locks, (std::vector<bool>{true}));

    gun->StartErrorAmin({0, 0, 5});
    EXPECT_EQ(links->clockStops.size(), 1u) << "one wreck at a time";

    h.StepSeconds(0.1f);
    EXPECT_EQ(camGo->transform()->localPosition(), view) << "no shake during the ricochet";
    engine::Transform* fx = gun->transform()->Find("fx16(Clone)");
    ASSERT_NE(fx, nullptr);
    // The point given is a world position. The effect hangs under the cannon, whose rig stands at
    // z 1, and must still land at z 5.
    EXPECT_NEAR(fx->position().z, 5, 1e-4);
    EXPECT_EQ(fx->Find("dandaofantan")->childCount(), 1);
    EXPECT_EQ(fx->Find("dandaofantan")->GetChild(0)->name(), "look3(Clone)");

    h.StepSeconds(0.6f);
    EXPECT_GT(glm::length(camGo->transform()->localPosition() - view), 0.01f) << "the shake";
    EXPECT_EQ(engine::Application::vibrations(), vibrations + 1);
    EXPECT_FALSE(gun->canoonView->activeSelf());
    EXPECT_TRUE(links->finishes.empty());

    h.StepSeconds(1.0f);
    // The loss is reported once and the input lock is released with it. The gun's model, the
    // effect and the camera must all be back as they were, or the next attempt would start from
    // the wreck's state.
    EXPECT_EQ(links->finishes, (std::vector<bool>{true}));
    EXPECT_EQ(links->locks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(gun->canoonView->activeSelf());
    EXPECT_EQ(gun->transform()->Find("fx16(Clone)"), nullptr);
    EXPECT_LT(glm::length(camGo->transform()->localPosition() - view), 1e-4f)
        << "the camera is back in place";
}

TEST_F(CannonTest, AWreckWithVibrationOffDoesNotVibrate) {
    Script::Data::DataManager::Instance().User().shakeOn = 0;
    FireAtWill();
    const int vibrations = engine::Application::vibrations();
    gun->StartErrorAmin({0, 0, 5});
    // No camera is added here either, and the wreck still runs to its end and reports the loss
    // once.
    h.StepSeconds(2);
    EXPECT_EQ(engine::Application::vibrations(), vibrations);
    EXPECT_EQ(links->finishes.size(), 1u);
}

TEST_F(CannonTest, EachShotShowsTheGunsMuzzleFlashForAFifthOfASecond) {
    FireAtWill();
    engine::Transform* flash = gun->transform()->Find("fx1(Clone)");
    ASSERT_NE(flash, nullptr) << "the flash of gun 1";
    EXPECT_EQ(flash->localPosition(), engine::Vec3(0, 0, 0.2f));
    // The flash is about 0.05 s old after FireAtWill, so this reaches 0.25 s: past its fifth of a
    // second and before the next shot would bring a new one.
    h.StepSeconds(0.2f);
    EXPECT_EQ(gun->transform()->Find("fx1(Clone)"), nullptr);
}

// ---- sounds

class CannonSound : public CannonTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        CannonTest::SetUp();
        // Each clip has 16000 samples at 8000 per second, which is 2 s. That outlasts the whole
        // wreck, so a silent source means that it was stopped and not that its clip ran out. The
        // names carry the index the cannon picked.
        for (int i = 0; i < 8; ++i)
            links->res->sounds.push_back(std::make_shared<engine::AudioClip>(
                "sound" + std::to_string(i), 8000, 1, std::vector<float>(16000, 0.1f)));
        Script::Data::DataManager::Instance().User().soundOn = GetParam();
    }
    bool SoundOn() const { return GetParam() == 1; }
};

TEST_P(CannonSound, TheWreckSoundsOnlyWhileSoundIsOn) {
    FireAtWill();
    gun->StartErrorAmin({0, 0, 5});
    // The checks follow the wreck's stages: sound2 with the ricochet, sound6 by the time of the
    // shake. With sound off the source is added all the same and stays silent.
    h.StepSeconds(0.1f);
    auto* source = gun->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << "a source is added to a cannon without one";
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_EQ(source->isPlaying(), SoundOn());
    if (SoundOn()) {
        EXPECT_EQ(source->clip->name(), "sound2");
    }
    h.StepSeconds(0.6f);
    EXPECT_EQ(source->isPlaying(), SoundOn());
    if (SoundOn()) {
        EXPECT_EQ(source->clip->name(), "sound6");
    }
    h.StepSeconds(1.0f);
    EXPECT_FALSE(source->isPlaying()) << "stopped when the attempt is lost";
}

TEST_P(CannonSound, ADronesPathPlaysItsSoundOnlyWhileSoundIsOn) {
    Script::Data::DataManager::Instance().User().pet1NowId = 7;
    engine::GameObject* path = rig->transform()->Find("lujing1")->gameObject();
    auto* loop = path->AddComponent<engine::AudioSource>();
    loop->clip = links->res->sounds[1];
    loop->loop = true;
    // Without this the source could start by itself when the path is shown, and the test could not
    // tell whether the cannon had looked at the setting.
    loop->playOnAwake = false;
    gun->StartFiring();
    h.Step();
    EXPECT_EQ(loop->isPlaying(), SoundOn());
}

INSTANTIATE_TEST_SUITE_P(SoundSetting, CannonSound, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

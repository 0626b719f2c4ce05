// Hits on a standing tower: hit points and looks of a piece, broken floors crashing and the
// stack dropping, the top alone, the tower won, and the shake of a hit.
#include <cmath>

#include "engine/core/Random.h"
#include "tests/game/battle/TowerFixture.h"

namespace {

using towertest::TowerTest;

// The height between stacked pieces: piece i rests at i * 1.88, so 0, 1.88, 3.76 from the bottom
// up.
constexpr float kFloor = 1.88f;

// Health stays fractional and the shown count is cut down: 10 - 2.5 leaves 7.5, shown as 7, while
// the bar's rate comes from the exact value, 7.5 / 10 = 0.75. The blood list is not cleared, so
// entry 0 belongs to the build and entry 1 to the hit. Its count of 3 is two floors and the top.
TEST_F(TowerTest, FractionalHitKeepsTheExactPointsAndShowsTheWholePart) {
    AddTower(1, 3, 2, 10);
    BuildRisen(1);
    links->hpLables.clear();
    tower->onHit(2.5f, true);
    EXPECT_FLOAT_EQ(Piece(0)->healthValue, 7.5f);
    EXPECT_EQ(Piece(0)->count, 7);
    EXPECT_EQ(links->hpLables, std::vector<int>{7});
    EXPECT_EQ(label->text, "7");
    ASSERT_EQ(links->blood.size(), 2u);
    EXPECT_FLOAT_EQ(links->blood[1].rate, 0.75f);
    EXPECT_EQ(links->blood[1].count, 3);
    EXPECT_EQ(links->blood[1].change, TowerBuilder::kBloodHit);
    EXPECT_EQ(links->blood[1].bloodNum, 7);
    EXPECT_EQ(links->shakes, 1);
}

TEST_F(TowerTest, DamageLooksChangeBelowTwoThirdsAndOneThirdAndNeverGoBack) {
    AddTower(1, 3, 2, 10);
    BuildRisen(1);
    TowerFloorData* floor = Piece(0);
    Data().modeRef[floor->viewId] = {floor->viewId, 2, 5};
    const auto* original = floor->towerMesh->sharedMesh.get();

    struct Step {
        float hit;
        int state;
        int mesh;  // -1: the model's own
    };
    const Step steps[] = {{3.0f, 1, -1}, {0.4f, 2, 2}, {3.0f, 2, 2}, {0.4f, 3, 5}, {0.1f, 3, 5}};
    for (const Step& s : steps) {
        floor->onHitOn(s.hit, false);
        EXPECT_EQ(floor->floorState, s.state) << "at " << floor->healthValue;
        const auto* mesh = floor->towerMesh->sharedMesh.get();
        EXPECT_EQ(mesh, s.mesh < 0 ? original : res->towerStateMesh[s.mesh].get())
            << "at " << floor->healthValue;
    }
    // A straight fall below a third skips the middle look.
    TowerFloorData* next = Piece(1);
    Data().modeRef[next->viewId] = {next->viewId, 1, 4};
    // 10 - 8 leaves 2, already below 3.33, so mesh 4 is shown and mesh 1 is passed over.
    next->onHitOn(8, false);
    EXPECT_EQ(next->floorState, 3);
    EXPECT_EQ(next->towerMesh->sharedMesh, res->towerStateMesh[4]);
}

TEST_F(TowerTest, TheChestNeverChangesItsLook) {
    Player().pet1NowId = 0;
    AddTower(1, 1, 1, 10);
    BuildRisen(1, true);
    TowerFloorData* chest = tower->towerFloors.back().get();
    // Chapter 1, the last tower and no pet in place bring the chest. Without this check an
    // ordinary top could slip in and the test would no longer be about the chest.
    ASSERT_EQ(chest->viewId, TowerFloorData::kChestViewId);
    chest->onHitOn(2.5f, false);
    EXPECT_EQ(chest->floorState, 1);
}

TEST_F(TowerTest, BrokenFloorCrashesAndThePiecesAboveDropByOneFloor) {
    AddTower(1, 3, 3, 10);
    BuildRisen(1);
    links->blood.clear();
    // A Ref reads as empty once its object is destroyed, which the end of this test checks. A
    // plain pointer would dangle there.
    engine::Ref<TowerFloorData> broken = Piece(0);

    tower->onHit(10, false);
    EXPECT_EQ(broken->count, 0);
    // The floor leaves the stack at once, 4 pieces becoming 3, although its object lives on until
    // the crash ends.
    EXPECT_EQ(tower->PieceCount(), 3);
    EXPECT_EQ(EffectsUnderTower(7), 1);
    EXPECT_TRUE(audio->isPlaying()) << "the crash sounds";
    ASSERT_EQ(links->blood.size(), 2u);
    // The break is reported first and the hit second. Both already describe the next floor,
    // untouched at 10 points, and not the one just struck.
    EXPECT_EQ(links->blood[0].change, TowerBuilder::kBloodFloorDown);
    EXPECT_EQ(links->blood[0].count, 3);
    EXPECT_EQ(links->blood[0].bloodNum, 10);
    EXPECT_FLOAT_EQ(links->blood[0].rate, 1);
    EXPECT_EQ(links->blood[1].change, TowerBuilder::kBloodHit);
    EXPECT_EQ(links->blood[1].count, 3);
    EXPECT_EQ(label->text, "10");

    h.StepSeconds(0.12f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Piece(i)->transform()->localPosition().y, i * kFloor, 1e-4f) << "piece " << i;
    ASSERT_TRUE(broken);
    EXPECT_NEAR(glm::distance(broken->transform()->localPosition(), TowerFloorData::kCrashPoint), 0,
                1e-4f);
    EXPECT_TRUE(links->timeStates.empty()) << "floors remain: the clock runs on";

    // Together with the 0.12 s above this makes 1.17 s, enough for the crash to end and take its
    // effect with it.
    h.StepSeconds(1.05f);
    EXPECT_FALSE(broken) << "gone after the crash";
    EXPECT_EQ(EffectsUnderTower(7), 0);
}

// A crashing floor still exists, so a bullet can meet it. As it has left the stack, neither a hit
// nor a direct DownTower call may remove another floor or start a second drop. No time passes
// before these calls, so the pointer is still valid.
TEST_F(TowerTest, LateHitOnACrashingFloorBreaksNothingMore) {
    AddTower(1, 3, 3, 10);
    BuildRisen(1);
    TowerFloorData* broken = Piece(0);
    tower->onHit(10, false);
    ASSERT_EQ(tower->PieceCount(), 3);
    broken->onHitOn(5, true);
    tower->DownTower(broken);
    EXPECT_EQ(tower->PieceCount(), 3);
    h.StepSeconds(0.2f);
    EXPECT_NEAR(Piece(0)->transform()->localPosition().y, 0, 1e-4f) << "dropped once only";
}

// The second drop starts while the pieces are between two resting heights. Had it been measured
// from where they happen to be, they would stop short of or past a multiple of 1.88.
TEST_F(TowerTest, FloorsBreakingInQuickSuccessionLandExactlyTwoFloorsDown) {
    AddTower(1, 3, 4, 10);
    BuildRisen(1);
    tower->onHit(10, false);
    h.Step(1);  // the first drop is under way
    tower->onHit(10, false);
    h.StepSeconds(0.2f);
    ASSERT_EQ(tower->PieceCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Piece(i)->transform()->localPosition().y, i * kFloor, 1e-4f) << "piece " << i;
}

// The first break leaves a floor and the top, so the clock runs on; the second leaves the top
// alone and stops it. The top here has 3 points against a floor's 10, hence the 3 in the label and
// in both updates.
TEST_F(TowerTest, LastFloorBrokenStopsTheClockEmptiesTheRingsAndShowsAFullBar) {
    AddTower(1, 3, 2, 10);
    BuildRisen(1);
    tower->onHit(10, false);
    EXPECT_TRUE(links->timeStates.empty());
    EXPECT_GT(BlocksOn(outer), 0);
    links->blood.clear();

    tower->onHit(10, false);
    ASSERT_EQ(tower->PieceCount(), 1);
    EXPECT_EQ(links->timeStates, std::vector<bool>{true});
    ASSERT_EQ(links->towerTimes.size(), 1u);
    EXPECT_EQ(links->towerTimes[0], (std::pair<float, float>{50, 50}));
    EXPECT_EQ(BlocksOn(outer) + BlocksOn(middle) + BlocksOn(inner), 0);
    // The break reports the top alone, then the hit reports the piece now at the bottom.
    ASSERT_EQ(links->blood.size(), 2u);
    EXPECT_FLOAT_EQ(links->blood[0].rate, 0);
    EXPECT_EQ(links->blood[0].count, 1);
    EXPECT_EQ(links->blood[0].change, TowerBuilder::kBloodTopOnly);
    EXPECT_EQ(links->blood[0].bloodNum, 3);
    EXPECT_FLOAT_EQ(links->blood[1].rate, 1);
    EXPECT_EQ(links->blood[1].change, TowerBuilder::kBloodHit);
    EXPECT_EQ(links->blood[1].bloodNum, 3);
    EXPECT_EQ(label->text, "3");
    EXPECT_TRUE(links->finishes.empty());
}

// The empty list replaces the default rings. The count is taken again after a break, since
// dropping the stack must not bring guards in either.
TEST_F(TowerTest, TowerWithoutGuardsKeepsItsRingsEmpty) {
    AddTower(1, 3, 3, 10, {});
    BuildRisen(1);
    EXPECT_EQ(BlocksOn(outer) + BlocksOn(middle) + BlocksOn(inner), 0);
    tower->onHit(10, false);
    EXPECT_EQ(BlocksOn(outer) + BlocksOn(middle) + BlocksOn(inner), 0);
    EXPECT_EQ(tower->PieceCount(), 3);
}

struct TopHitCase {
    float hit;
    bool won;
    // Read when the tower is not won; the winning cases just fill it with 0.
    int countAfter;
};

class TopHitTest : public TowerTest, public ::testing::WithParamInterface<TopHitCase> {};

TEST_P(TopHitTest, AHitOfTheTopsPointsWinsTheTowerOutright) {
    const TopHitCase c = GetParam();
    AddTower(1, 3, 1, 30);  // a top of 9
    BuildRisen(1);
    tower->onHit(30, false);
    ASSERT_EQ(tower->PieceCount(), 1);
    // The floor's own crash effect has to be gone first, or the count of effect 7 at the end would
    // include it.
    h.StepSeconds(1.2f);
    TowerFloorData* top = Piece(0);

    tower->onHit(c.hit, false);
    EXPECT_EQ(links->finishes.size(), c.won ? 1u : 0u);
    if (c.won) {
        EXPECT_FALSE(links->finishes[0]) << "a win, not a loss";
        EXPECT_EQ(label->text, "");
    } else {
        EXPECT_EQ(top->count, c.countAfter);
    }
    EXPECT_EQ(EffectsUnderTower(7), 0) << "the top does not crash when struck down outright";
}

// From 9 points, a hit of 8 leaves 1, and 2.5 leaves 6.5, shown as 6. The exact 9 and the far
// larger 50 must both win.
INSTANTIATE_TEST_SUITE_P(Hits, TopHitTest,
                         ::testing::Values(TopHitCase{9, true, 0}, TopHitCase{50, true, 0},
                                           TopHitCase{8, false, 1}, TopHitCase{2.5f, false, 6}));

// The hit is smaller than the top's points, so this is not the outright win of the cases above:
// the top breaks because its shown count reaches 0, and the stack ends up empty.
TEST_F(TowerTest, TopBrokenByAHitJustShortOfItsPointsAlsoWinsTheTower) {
    AddTower(1, 3, 1, 30);
    BuildRisen(1);
    tower->onHit(30, false);
    tower->onHit(8.5f, false);  // 9 - 8.5 leaves half a point: shown as 0
    EXPECT_EQ(tower->PieceCount(), 0);
    EXPECT_EQ(links->finishes, std::vector<bool>{false});
    tower->onHit(1, false);  // a hit on the empty slot wins it again, as the manager expects
    EXPECT_EQ(links->finishes.size(), 2u);
}

TEST_F(TowerTest, ShakeSoundsTheGunSparksAndTiltsEveryPiece) {
    // With the other sounds taken out, a playing source can only mean that entry 9 was chosen for
    // gun 3.
    Player().gunNowId = 3;
    for (auto& s : res->sounds)
        s.reset();
    res->sounds[9] = towertest::Clip("gun3hit");
    AddTower(1, 3, 3, 10);
    BuildRisen(1);
    EXPECT_FALSE(audio->isPlaying());

    tower->shakeTower();
    EXPECT_TRUE(audio->isPlaying()) << "sound 9 is the hit of gun 3";
    ASSERT_EQ(EffectsUnderTower(0), 1);
    for (engine::Transform* c : tower->transform()->children())
        if (c->gameObject()->name() == "fx_0(Clone)") {
            const engine::Vec3 offset = c->position() - tower->transform()->position();
            EXPECT_NEAR(offset.z, -2, 1e-4f);
            EXPECT_GE(offset.y, 0.5f - 1e-4f);
            EXPECT_LE(offset.y, 2 + 1e-4f);
        }

    // The angle is whole and within 2 to 7 degrees only at the peak, so the number of steps
    // matters. The axis is compared without its sign because a piece may tilt either way.
    h.Step(2);  // the tilt peaks after 0.04 s
    for (int i = 0; i < tower->PieceCount(); ++i) {
        const engine::Quat q = Piece(i)->transform()->localRotation();
        const float degrees = glm::degrees(glm::angle(q));
        EXPECT_NEAR(degrees, std::round(degrees), 0.01f) << "a whole angle";
        EXPECT_GE(degrees, 2 - 0.01f) << "piece " << i;
        EXPECT_LE(degrees, 7 + 0.01f) << "piece " << i;
        EXPECT_NEAR(std::fabs(glm::axis(q).x), 1, 1e-3f) << "about the x axis";
    }
    // Compared exactly, not nearly: a leftover tilt would add up over many hits.
    h.StepSeconds(0.1f);
    for (int i = 0; i < tower->PieceCount(); ++i)
        EXPECT_EQ(Piece(i)->transform()->localRotation(), engine::Quat(1, 0, 0, 0));
    h.StepSeconds(3.0f);
    EXPECT_EQ(EffectsUnderTower(0), 0) << "the spark goes after 3 s";
}

// Covers both sources of sound, the shake and the crash of a broken floor; the same breaking hit
// does play when sound is on.
TEST_F(TowerTest, ShakeIsSilentWithSoundOff) {
    Player().soundOn = 0;
    AddTower(1, 3, 3, 10);
    BuildRisen(1);
    tower->shakeTower();
    tower->onHit(10, false);
    EXPECT_FALSE(audio->isPlaying());
}

}  // namespace

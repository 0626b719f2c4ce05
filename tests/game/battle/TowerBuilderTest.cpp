// Building a tower from its row: pieces, hit points, looks, the chest top, sinking and rising.
#include <cmath>

#include "tests/game/battle/TowerFixture.h"

namespace {

using towertest::TowerTest;

// Height of one piece. Pieces are stacked at multiples of it, and a new tower sinks by this height
// times its number of pieces.
constexpr float kFloor = 1.88f;

TEST_F(TowerTest, FourFloorsOfThirtyMakeFivePiecesWithAlternatingLooks) {
    // The arguments are the row's id, its chapter, the number of floors and the hit points of a
    // floor. The top piece comes in addition to the floors, hence five pieces.
    AddTower(7, 3, 4, 30);
    ASSERT_TRUE(tower->CreateTower(7, false));

    ASSERT_EQ(tower->towerFloors.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Piece(i)->count, 30);
        EXPECT_EQ(Piece(i)->countBase, 30);
        EXPECT_FLOAT_EQ(Piece(i)->healthValue, 30);
        EXPECT_EQ(Piece(i)->objectMode, OBTYPE::TOWERFLOOR);
        EXPECT_NEAR(Piece(i)->transform()->localPosition().y, i * kFloor, 1e-5f);
    }
    // The top gets three tenths of a floor's points, rounded up: 30 gives 9, 10 gives 3 and 77
    // gives 24.
    EXPECT_EQ(Piece(4)->count, 9);
    EXPECT_EQ(Piece(4)->countBase, 9);
    EXPECT_EQ(Piece(4)->objectMode, OBTYPE::TOWERFINAL);
    EXPECT_NEAR(Piece(4)->transform()->localPosition().y, 4 * kFloor, 1e-5f);

    // One number r is drawn for the whole tower. Floors at even indexes use model r and those at
    // odd indexes r + 20, so the two groups can't overlap while r stays below 20.
    const int r = Piece(0)->viewId;
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 20);
    EXPECT_EQ(Piece(1)->viewId, r + 20);
    EXPECT_EQ(Piece(2)->viewId, r);
    EXPECT_EQ(Piece(3)->viewId, r + 20);
    EXPECT_GE(Piece(4)->viewId, 44);
    EXPECT_LE(Piece(4)->viewId, 49);

    // Colours alternate like the models: a drawn one from 0 to 3, then the fixed index 4. The top
    // continues the pattern, so after c, 4, c, 4 it gets c again.
    const int c = MaterialIndexOf(Piece(0)->gameObject());
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 4) << "the alternating colour is never drawn";
    EXPECT_EQ(MaterialIndexOf(Piece(1)->gameObject()), 4);
    EXPECT_EQ(MaterialIndexOf(Piece(2)->gameObject()), c);
    EXPECT_EQ(MaterialIndexOf(Piece(3)->gameObject()), 4);
    const engine::Transform* topMesh = Piece(4)->transform()->Find("top");
    ASSERT_NE(topMesh, nullptr);
    EXPECT_EQ(MaterialIndexOf(topMesh->gameObject()), c)
        << "an even stack ends on the drawn colour";

    // The model in each holder is the drawn one, and strikes on it find the holder's piece.
    const engine::Transform* model = Piece(1)->transform()->GetChild(0);
    EXPECT_EQ(model->gameObject()->name(), "model_" + std::to_string(r + 20) + "(Clone)");
    // The model has no piece data of its own to offer here; the search climbs from the model to
    // the holder, which is how a hit on the mesh leads to the right piece.
    EXPECT_EQ(model->gameObject()->GetComponentInParent<TowerFloorData>(), Piece(1));
    EXPECT_EQ(Piece(1)->towerMesh.get(), model->gameObject()->GetComponent<engine::MeshFilter>());
}

TEST_F(TowerTest, OddStackEndsOnTheAlternatingColourAtTheTop) {
    AddTower(8, 3, 3, 10);
    ASSERT_TRUE(tower->CreateTower(8, false));
    ASSERT_EQ(tower->towerFloors.size(), 4u);
    const engine::Transform* topMesh = Piece(3)->transform()->Find("top");
    // Three floors are coloured c, 4, c, so the next in turn for the top is 4.
    EXPECT_EQ(MaterialIndexOf(topMesh->gameObject()), 4);
    EXPECT_EQ(Piece(3)->count, 3) << "the ceiling of 3";
}

TEST_F(TowerTest, UnknownTowerBuildsNothing) {
    EXPECT_FALSE(tower->CreateTower(999, false));
    EXPECT_TRUE(tower->towerFloors.empty());
    EXPECT_EQ(tower->transform()->childCount(), 4) << "only the rings and the label";
    EXPECT_TRUE(links->hpLables.empty());
}

// Odd and even count the floors from one: oddModel belongs to indexes 0 and 2, evenModel to index
// 1.
struct BossCase {
    int chapter;
    int oddModel;
    int evenModel;
    int topView;
};

class BossTowerTest : public TowerTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossTowerTest, BossChaptersUseTheirModelsAndKeepTheirMaterials) {
    const BossCase b = GetParam();
    AddTower(1, b.chapter, 3, 20);
    ASSERT_TRUE(tower->CreateTower(1, false));
    ASSERT_EQ(tower->towerFloors.size(), 4u);
    EXPECT_EQ(Piece(0)->viewId, b.oddModel);
    EXPECT_EQ(Piece(1)->viewId, b.evenModel);
    EXPECT_EQ(Piece(2)->viewId, b.oddModel);
    EXPECT_EQ(Piece(3)->viewId, b.topView);
    // An index of -1 means that the piece wears none of the tower colours, so the boss models were
    // not repainted.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MaterialIndexOf(Piece(i)->gameObject()), -1) << "floor " << i;
    EXPECT_EQ(MaterialIndexOf(Piece(3)->transform()->Find("top")->gameObject()), -1);
}

// Chapters 10 and 20 share one set of models while 15 has the other.
INSTANTIATE_TEST_SUITE_P(Chapters, BossTowerTest,
                         ::testing::Values(BossCase{10, 40, 41, 50}, BossCase{15, 42, 43, 51},
                                           BossCase{20, 40, 41, 50}));

// The two pet ids are the player's, and 0 stands for a drone not owned yet. The first id decides
// in level 1 and the second in level 5.
struct TopCase {
    const char* what;
    int chapter;
    bool isLast;
    int pet1;
    int pet2;
    bool chest;
    bool bigDiamond;
};

class TowerTopTest : public TowerTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TowerTopTest, ChestOnTheLastTowerBeforeADroneIsOwned) {
    const TopCase c = GetParam();
    Player().pet1NowId = c.pet1;
    Player().pet2NowId = c.pet2;
    AddTower(1, c.chapter, 2, 10);
    ASSERT_TRUE(tower->CreateTower(1, c.isLast));
    const TowerFloorData* top = tower->towerFloors.back().get();
    EXPECT_EQ(top->viewId == TowerFloorData::kChestViewId, c.chest);
    const engine::Transform* diamond = top->transform()->Find("zuanshi");
    // A top without this child counts as having no big diamond, so the chest cases need no
    // separate check.
    EXPECT_EQ(diamond && diamond->localScale() == engine::Vec3(2), c.bigDiamond);
}

// Owning the first drone doesn't take the chest away in level 5, where only the second counts.
// Once that one is owned too, the top has neither chest nor enlarged diamond.
INSTANTIATE_TEST_SUITE_P(Tops, TowerTopTest,
                         ::testing::Values(TopCase{"level1Last", 1, true, 0, 0, true, false},
                                           TopCase{"level1LastOwned", 1, true, 7, 0, false, true},
                                           TopCase{"level1NotLast", 1, false, 0, 0, false, false},
                                           TopCase{"level5Last", 5, true, 7, 0, true, false},
                                           TopCase{"level5LastOwned", 5, true, 7, 12, false, false},
                                           TopCase{"level2Last", 2, true, 0, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

struct HpCase {
    int playerChapter;
    int expectedFloor;
    int expectedTop;
};

class FloorHpTest : public TowerTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(FloorHpTest, FloorPointsFollowTheLevelScaleFromChapter300) {
    Player().chapter = GetParam().playerChapter;
    // Differs from the 30 in the row, so the result shows which of the two sources was used.
    links->floorBlood = 77;
    // The row's chapter stays at 12 in each case; only the player's own chapter decides about the
    // scale.
    AddTower(1, 12, 2, 30);
    ASSERT_TRUE(tower->CreateTower(1, false));
    EXPECT_EQ(Piece(0)->count, GetParam().expectedFloor);
    EXPECT_EQ(Piece(2)->count, GetParam().expectedTop);
}

// 299 and 300 lie on either side of the switch. Above it the top follows the scaled floor: three
// tenths of 77 is 23.1, rounded up to 24.
INSTANTIATE_TEST_SUITE_P(Chapters, FloorHpTest,
                         ::testing::Values(HpCase{1, 30, 9}, HpCase{299, 30, 9},
                                           HpCase{300, 77, 24}, HpCase{420, 77, 24}));

TEST_F(TowerTest, SinksBelowGroundThenRisesInOneSecondAfterAPause) {
    tower->transform()->setLocalPosition({2, 0, 5});
    AddTower(1, 3, 4, 30);
    ASSERT_TRUE(tower->CreateTower(1, false));
    // Four floors and the top make five pieces, so the tower starts 9.4 below the ground and is
    // just hidden.
    const float sunk = -5 * kFloor;
    EXPECT_NEAR(tower->transform()->localPosition().y, sunk, 1e-4f);
    EXPECT_EQ(tower->basePos, tower->transform()->localPosition());
    ASSERT_EQ(links->hpLables.size(), 1u);
    EXPECT_EQ(links->hpLables[0], 30);
    EXPECT_EQ(label->text, "30");
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "the label stays hidden";

    h.StepSeconds(0.15f);
    EXPECT_NEAR(tower->transform()->localPosition().y, sunk, 1e-4f) << "still waiting";
    EXPECT_FALSE(audio->isPlaying());

    // 0.7 seconds have passed in all, pause included. The bounds allow 40 to 60 percent of the
    // depth to be left, so small differences in frame timing don't matter.
    h.StepSeconds(0.55f);  // about half-way up
    const float y = tower->transform()->localPosition().y;
    EXPECT_GT(y, sunk * 0.6f);
    EXPECT_LT(y, sunk * 0.4f);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(audio->clip, res->sounds[5]);
    EXPECT_TRUE(audio->loop);
    EXPECT_FALSE(tower->getTowerOK());
    EXPECT_TRUE(links->blood.empty());

    h.StepSeconds(0.55f);
    // Compared exactly: the rise has to finish on the ground position itself and not merely close
    // to it. Its x and z were never changed.
    EXPECT_EQ(tower->transform()->localPosition(), engine::Vec3(2, 0, 5));
    EXPECT_TRUE(tower->getTowerOK());
    EXPECT_FALSE(audio->isPlaying());
    ASSERT_EQ(links->blood.size(), 1u);
    EXPECT_FLOAT_EQ(links->blood[0].rate, 1);
    // The blood display is told of the rise once, with all five pieces and the points of the
    // bottom one.
    EXPECT_EQ(links->blood[0].count, 5);
    EXPECT_EQ(links->blood[0].change, TowerBuilder::kBloodRisen);
    EXPECT_EQ(links->blood[0].bloodNum, 30);
}

TEST_F(TowerTest, RisesSilentlyWithSoundOff) {
    Player().soundOn = 0;
    AddTower(1, 3, 2, 10);
    ASSERT_TRUE(tower->CreateTower(1, false));
    h.StepSeconds(0.7f);
    EXPECT_FALSE(audio->isPlaying());
    // 1.4 seconds in total, enough for the pause and the rise, so the tower becomes ready without
    // its sound.
    h.StepSeconds(0.7f);
    EXPECT_TRUE(tower->getTowerOK());
}

TEST_F(TowerTest, BuildsItsGuardRingsFromTheRow) {
    // AddTower() hands back the row, so the second ring's configuration can be taken out before
    // the tower is built. The number of entries in a list is the number of blocks on its ring.
    AddTower(1, 3, 2, 10, {{1, 6, 11}, {}, {2}})->secondSoldierConfig.reset();
    ASSERT_TRUE(tower->CreateTower(1, false));
    EXPECT_EQ(BlocksOn(outer), 3);
    EXPECT_EQ(BlocksOn(middle), 0) << "a missing ring stays empty";
    EXPECT_EQ(BlocksOn(inner), 1);
    EXPECT_TRUE(outer->initing);
    EXPECT_FALSE(middle->initing);
}

TEST_F(TowerTest, ClearDestroysPiecesAndRingsAndANewTowerSinksFromGroundLevel) {
    AddTower(1, 3, 3, 10);
    ASSERT_TRUE(tower->CreateTower(1, false));
    h.StepSeconds(0.5f);  // cleared while rising, just after the slot was placed anew
    // Moves the slot in x and z but keeps the height reached so far. Clearing must set only the
    // height back to 0 and leave the slot at its new place.
    tower->transform()->setLocalPosition({7, tower->transform()->localPosition().y, 3});
    tower->clearTower();
    EXPECT_TRUE(tower->towerFloors.empty());
    EXPECT_EQ(BlocksOn(outer) + BlocksOn(middle) + BlocksOn(inner), 0);
    EXPECT_EQ(tower->transform()->localPosition(), engine::Vec3(7, 0, 3));
    EXPECT_FALSE(audio->isPlaying());
    // Destroyed objects leave the hierarchy only once a frame has passed, so the children are
    // counted after a step.
    h.Step(1);
    EXPECT_EQ(tower->transform()->childCount(), 4) << "pieces gone, rings and label kept";

    ASSERT_TRUE(tower->CreateTower(1, false));
    // Three floors and the top sink by 7.52, measured from the ground. Any height left over from
    // the interrupted rise would show up here.
    EXPECT_NEAR(tower->transform()->localPosition().y, -4 * kFloor, 1e-4f);
    h.StepSeconds(1.4f);
    EXPECT_EQ(tower->transform()->localPosition().y, 0);
    EXPECT_EQ(tower->PieceCount(), 4);
}

TEST_F(TowerTest, TotalBloodRateFollowsTheBottomPieceUntilOnlyTheTopIsLeft) {
    AddTower(1, 3, 1, 10);
    BuildRisen(1);
    // 2.5 of the bottom floor's 10 points are gone, which leaves 7.5 and a rate of 0.75.
    tower->onHit(2.5f, false);
    EXPECT_FLOAT_EQ(tower->getTotalBloodRate(), 0.75f);
    // 8 is more than the 7.5 left, so the floor breaks. The surplus isn't passed on: the top keeps
    // its full 3 points and the rate is back at 1.
    tower->onHit(8, false);
    ASSERT_EQ(tower->PieceCount(), 1);
    EXPECT_FLOAT_EQ(tower->getTotalBloodRate(), 1);
    EXPECT_EQ(tower->getCurrentFloorHp(), 3);
}

}  // namespace

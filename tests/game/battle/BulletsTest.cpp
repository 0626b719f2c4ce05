/*
 * Shoots bullets and laser balls at objects placed along +z and checks what each strike does to
 * the target, the bullet and the cannon. A test places its targets, shoots with Shoot or
 * fireEnegyBall, and lets time run with Fly; nothing moves until the harness steps. Outcomes are
 * read from links, which records piece hits, tower hits, clock stops and finishes, and from the
 * cannon's own energy and pausing. In finishes, false stands for a won tower and true for a lost
 * attempt. Bullets that may be destroyed are held in engine::Ref, which tests false once its
 * object is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "BulletsGunFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/BlockObject.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"

using namespace cannontest;

namespace {

// Strikable things stand on the line of fire (the cannon sits at z = 1 facing +z).
class BulletStrikes : public CannonTest {
  protected:
    void SetUp() override {
        CannonTest::SetUp();
        gun->StartFiring();  // the finger stays up: only the bullets a test shoots fly
    }

    // A box collider on a child of the strikable component, as the models carry them.
    template <class T>
    T* Place(const std::string& name, float z, OBTYPE kind) {
        // The component sits on the parent and the collider on a child at the same spot, so a
        // strike has to find its way up from the collider to the object that carries objectMode.
        // Tests rely on this split, so keep the two apart.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->setPosition({0, 0, z});
        T* c = go->AddComponent<T>();
        c->objectMode = kind;
        AddBox(engine::GameObject::Create(name + "Mesh", go->transform()));
        return c;
    }
    static void AddBox(engine::GameObject* go) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        // Half the depth is 0.25, so the near face of a target at z = 4 lies at 3.75. The guard
        // test uses that figure for the place of the effect.
        box->size = {2, 2, 0.5f};
    }

    // A ring with one block straddling the line of fire.
    BlockObject* Ring(float z, int blockType) {
        // Builds three levels: ring, block_1, shape. GUARD and BlockType are on the ring while the
        // collider is two levels below it, and GetChild(0) of the ring is the block that the laser
        // ball tests look at. The ring stays at the origin; only the block is moved to z.
        engine::GameObject* ringGo = engine::GameObject::Create("ring");
        auto* ring = ringGo->AddComponent<BlockObject>();
        ring->objectMode = OBTYPE::GUARD;
        ring->BlockType = blockType;
        engine::GameObject* block = engine::GameObject::Create("block_1", ringGo->transform());
        block->transform()->setPosition({0, 0, z});
        AddBox(engine::GameObject::Create("shape", block->transform()));
        return ring;
    }

    // Clones the template, or another object if one is given, as a child of the cannon. The attack
    // value is set before startFire, so the bullet carries it from the start of its flight. The
    // raw pointer returned is good only until the bullet is spent, so wrap it in a Ref before
    // stepping.
    Bullets* Shoot(float attack, engine::GameObject* from = nullptr) {
        engine::GameObject* go =
            engine::Instantiate(from ? from : bulletTemplate, gun->transform());
        auto* b = go->GetComponent<Bullets>();
        b->attackValue = attack;
        b->startFire(20);
        return b;
    }

    // Long enough for a shot to reach the farthest target used here, at z = 8.
    void Fly() { h.StepSeconds(0.6f); }

    // Reinterprets the pointer as it stands, so the result serves as an identity to compare with
    // the recorded targets and not as an object to call into.
    engine::Object* Id(engine::Component* c) { return reinterpret_cast<engine::Object*>(c); }
};

using Hits = std::vector<std::pair<engine::Object*, float>>;

}  // namespace

TEST_F(BulletStrikes, AFloorPieceTakesTheHitAndChargesTheLaser) {
    auto* piece = Place<TowerFloorData>("floor", 6, OBTYPE::TOWERFLOOR);
    engine::Ref<Bullets> b = Shoot(14);
    Fly();
    EXPECT_EQ(links->pieceHits, (Hits{{Id(piece), 14.0f}}));
    // A hit adds 8 and the charge drains at 4 per second. Even if the whole 0.6 s had drained it,
    // 8 - 2.4 = 5.6 would be left, so a value between 5.6 and 8 means exactly one charge and some
    // drain after it.
    EXPECT_GT(gun->energy, 8 - 4 * 0.6f) << "one hit's charge, drained since";
    EXPECT_LT(gun->energy, 8);
    EXPECT_EQ(gun->hitCount, 1);
    EXPECT_FALSE(b) << "the bullet is spent";
}

TEST_F(BulletStrikes, TheTowerBaseTakesTheHitAsAWholeAndChargesTheLaser) {
    auto* base = Place<TowerBuilder>("slot", 6, OBTYPE::FLOOR);
    engine::Ref<Bullets> b = Shoot(14);
    Fly();
    // A TowerBuilder marked FLOOR is reported through towerHits, a list separate from the
    // pieceHits used for single floors.
    EXPECT_EQ(links->towerHits, (Hits{{Id(base), 14.0f}}));
    EXPECT_GT(gun->energy, 0);
    EXPECT_FALSE(b);
}

// One row for the top test: the top's points, and whether a bullet worth 14 is enough to win.
struct TopCase {
    const char* name;
    int topCount;
    bool wins;
};

class TopStrike : public BulletStrikes, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopStrike, ABulletOfAtLeastTheTopsPointsWinsTheTowerOtherwiseItHitsTheTop) {
    auto* top = Place<TowerFloorData>("top", 6, OBTYPE::TOWERFINAL);
    top->count = GetParam().topCount;
    engine::Ref<Bullets> b = Shoot(14);
    Fly();
    if (GetParam().wins) {
        // A win replaces the hit: one finish is recorded and no piece hit. The losing branch
        // checks the reverse, so the two outcomes exclude each other.
        EXPECT_EQ(links->finishes, (std::vector<bool>{false}));
        EXPECT_TRUE(links->pieceHits.empty());
    } else {
        EXPECT_TRUE(links->finishes.empty());
        EXPECT_EQ(links->pieceHits, (Hits{{Id(top), 14.0f}}));
    }
    EXPECT_FLOAT_EQ(gun->energy, 0) << "the top gives no charge";
    EXPECT_FALSE(b);
}

// The bullet is worth 14, so the rows stand on both sides of the border: 15 is not beaten, 14 is
// beaten because equality counts, and 3 is beaten easily.
INSTANTIATE_TEST_SUITE_P(Top, TopStrike,
                         ::testing::Values(TopCase{"MorePoints", 15, false},
                                           TopCase{"EqualPoints", 14, true},
                                           TopCase{"FewerPoints", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletStrikes, TheGroundOrAnythingUnmarkedSpendsTheBullet) {
    // The rock has a collider but no component with an objectMode. It stands at z = 4, in front of
    // a floor at z = 8 that would record a hit if the bullet went on.
    AddBox(engine::GameObject::Create("rock"));
    engine::GameObject::Find("rock")->transform()->setPosition({0, 0, 4});
    auto* piece = Place<TowerFloorData>("floor", 8, OBTYPE::TOWERFLOOR);
    engine::Ref<Bullets> b = Shoot(14);
    Fly();
    EXPECT_FALSE(b);
    EXPECT_TRUE(links->pieceHits.empty()) << piece->name();
    EXPECT_TRUE(links->finishes.empty());
}

TEST_F(BulletStrikes, AnotherBulletIsNoObstacle) {
    // This second bullet is never started, so it hangs at z = 4 between the cannon and the floor.
    engine::GameObject* other = engine::Instantiate(bulletTemplate);
    other->transform()->setPosition({0, 0, 4});
    auto* piece = Place<TowerFloorData>("floor", 8, OBTYPE::TOWERFLOOR);
    Shoot(14);
    Fly();
    EXPECT_EQ(links->pieceHits, (Hits{{Id(piece), 14.0f}}));
}

TEST_F(BulletStrikes, AGuardWrecksTheCannonAndLosesTheAttemptThoughTimeRemains) {
    Ring(4, 1);
    Place<TowerFloorData>("floor", 8, OBTYPE::TOWERFLOOR);
    engine::Ref<Bullets> b = Shoot(14);
    Fly();
    EXPECT_FALSE(b);
    EXPECT_TRUE(links->pieceHits.empty());
    EXPECT_TRUE(gun->pausing);
    // The clock is stopped at the strike, while the lost finish is looked for only after a further
    // 1.6 s, once the wreck has had time to play.
    EXPECT_EQ(links->clockStops, (std::vector<bool>{true}));
    engine::Transform* fx = gun->transform()->Find("fx16(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->position().z, 4 - 0.25f, 0.5f) << "where the bullet met the guard";
    h.StepSeconds(1.6f);
    EXPECT_EQ(links->finishes, (std::vector<bool>{true}));
}

TEST_F(BulletStrikes, WithTheShieldThroughBuffABulletPassesTheGuardAndHitsTheFloor) {
    AddBuff(BUFF_TYPE::ThrothroughSheild);
    // Same layout as the wreck test above; the buff alone changes the outcome.
    BlockObject* ring = Ring(4, 1);
    auto* piece = Place<TowerFloorData>("floor", 8, OBTYPE::TOWERFLOOR);
    Shoot(14);
    Fly();
    EXPECT_EQ(links->pieceHits, (Hits{{Id(piece), 14.0f}}));
    EXPECT_FALSE(gun->pausing);
    EXPECT_TRUE(links->clockStops.empty());
    EXPECT_TRUE(ring->transform()->GetChild(0)->gameObject()->activeSelf())
        << "a bullet switches no guard off";
}

TEST_F(BulletStrikes, TheLaserBallSwitchesOffTheGuardsItTouchesAndBreaksTheFloor) {
    BlockObject* outer = Ring(3.5f, 1);
    BlockObject* inner = Ring(5, 1);
    auto* piece = Place<TowerFloorData>("floor", 8, OBTYPE::TOWERFLOOR);
    piece->count = 30;
    // Thirteen charges with no frame stepped in between, so none of it drains away before the ball
    // is fired. That is enough to turn isEnergyOn true, which fireEnegyBall needs here.
    for (int i = 0; i < 13; ++i)
        gun->EnergyAnd();
    ASSERT_TRUE(gun->isEnergyOn);
    ASSERT_TRUE(gun->fireEnegyBall());
    // No other shot has been fired, so the first flying bullet is the ball. The Ref must be taken
    // before Fly, because the ball is gone afterwards.
    engine::Ref<Bullets> ball = Flying().front();
    Fly();
    EXPECT_FALSE(outer->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(inner->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(outer->gameObject()->activeSelf()) << "the ring itself stays";
    ASSERT_EQ(links->pieceHits.size(), 1u);
    EXPECT_EQ(links->pieceHits[0].first, Id(piece));
    EXPECT_FLOAT_EQ(links->pieceHits[0].second, 140000);
    EXPECT_GE(links->pieceHits[0].second, piece->count) << "enough to break it in one strike";
    EXPECT_FALSE(ball) << "destroyed at the floor";
    EXPECT_FALSE(gun->pausing) << "no wreck";
    EXPECT_FLOAT_EQ(gun->energy, 0) << "the ball gives no charge back";
}

TEST_F(BulletStrikes, TheLaserBallBreaksARealFloorInOneStrike) {
    // Records the hit as usual and then also runs the real CannonLinks behaviour, so the floor
    // loses its points. With plain RecordingLinks the test could see the hit but not its effect on
    // the floor.
    struct PassOn : RecordingLinks {
        void HitPiece(TowerFloorData& piece, float v, bool shake) override {
            RecordingLinks::HitPiece(piece, v, shake);
            CannonLinks::HitPiece(piece, v, shake);
        }
    };
    auto passOn = std::make_unique<PassOn>();
    // The order matters: res is copied while links still points at the earlier object, and the raw
    // pointer is taken before std::move gives up ownership. Afterwards links only observes.
    passOn->res = links->res;
    links = passOn.get();
    CannonLinks::Use(std::move(passOn));
    auto* piece = Place<TowerFloorData>("floor", 8, OBTYPE::TOWERFLOOR);
    piece->InitData(500);
    for (int i = 0; i < 13; ++i)
        gun->EnergyAnd();
    ASSERT_TRUE(gun->fireEnegyBall());
    Fly();
    ASSERT_EQ(links->pieceHits.size(), 1u);
    // The ball's strike far exceeds the 500 points, and count ends at 0 instead of going negative.
    EXPECT_EQ(piece->count, 0);
    EXPECT_TRUE(piece->broken());
}

TEST_F(BulletStrikes, TheLaserBallSwitchesOffTheStruckObjectsParentOnOtherGuards) {
    // BlockType 0 here, against 1 in the test of two rings. The ball switches off the shape's
    // parent, block_1; the ring and the shape keep their own active flags, although the shape is
    // hidden along with its block.
    BlockObject* ring = Ring(4, 0);
    for (int i = 0; i < 13; ++i)
        gun->EnergyAnd();
    ASSERT_TRUE(gun->fireEnegyBall());
    Fly();
    EXPECT_TRUE(ring->gameObject()->activeSelf());
    EXPECT_FALSE(ring->transform()->GetChild(0)->gameObject()->activeSelf())
        << "the parent of the struck shape is its block";
    EXPECT_TRUE(ring->transform()->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(BulletStrikes, ABulletKeepsItsStartAndIsSafeOnlyUnderTheShieldBuff) {
    Bullets* b = Shoot(14);
    EXPECT_EQ(b->startPos, engine::Vec3(0, 0, 1));
    EXPECT_FALSE(b->reset);
    EXPECT_FALSE(b->isSafe());
    AddBuff(BUFF_TYPE::DoubleHit);
    EXPECT_FALSE(b->isSafe());
    // The bullet was shot before either buff was added, so isSafe must look at the buffs when it
    // is called, and must find the shield buff even with DoubleHit listed before it.
    AddBuff(BUFF_TYPE::ThrothroughSheild);
    EXPECT_TRUE(b->isSafe());
}

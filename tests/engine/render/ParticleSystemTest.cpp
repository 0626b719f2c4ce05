/*
 * Runs particle systems frame by frame and checks their counts, ages, velocities and play state.
 * Most tests start from MakeBurst, which configures a system completely before its object wakes,
 * and then step the harness at 60 frames a second, so expected values follow from frame counts.
 * Randomness is covered from two sides: fixed seeds must reproduce an effect exactly, and
 * automatic seeds must differ between plays yet repeat after a reset. The last test watches the
 * particle vector's capacity to show that emitting doesn't reallocate it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class ParticleSystemTest : public test::EngineTest {
  protected:
    // A one-shot burst: 20 particles at once, living 1 s, in a cycle of 0.5 s.
    ParticleSystem* MakeBurst(const char* name, uint32_t seed, bool play = true) {
        // Created inactive so that every setting, playOnAwake and the seed included, is in place
        // when SetActive wakes the system.
        GameObject* go = GameObject::Create(name, nullptr, false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->duration = 0.5f;
        ps->rateOverTime = 0;
        ps->bursts = {ParticleBurst{0.0f, IntRange(20), 1, 0.01f}};
        ps->startLifetime = FloatRange(1.0f);
        ps->startSpeed = FloatRange(2.0f, 6.0f);
        ps->startSize = FloatRange(0.2f, 0.5f);
        ps->startColor = ColorRange(Color::Red(), Color::White());
        // The given seed counts only while automatic seeding is off.
        ps->useAutoRandomSeed = false;
        ps->randomSeed = seed;
        ps->playOnAwake = play;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeAndTheSystemThenStops) {
    ParticleSystem* ps = MakeBurst("spark", 7);
    EXPECT_TRUE(ps->isPlaying());
    h.Step();
    EXPECT_EQ(ps->particleCount(), 20);
    // 36 frames are 0.6 s: emission is over, but the particles have 0.4 s left, which keeps
    // isPlaying true.
    h.Step(35);  // past the 0.5 s cycle
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    EXPECT_EQ(ps->particleCount(), 20);
    h.Step(20);  // 56 frames: the particles are 55 frames old
    EXPECT_EQ(ps->particleCount(), 20);
    // At 62 frames the particles are 61 frames old, just past their 1 s, and the system stops by
    // itself.
    h.Step(6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    h.Step(60);
    EXPECT_EQ(ps->particleCount(), 0) << "a stopped one-shot does not fire again";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndTheGameRandomIsUntouched) {
    // Returns a copy taken before the object is destroyed. The extra step gives the removal a
    // frame, so the next run doesn't share the scene with this effect.
    auto run = [this](uint32_t seed) {
        ParticleSystem* ps = MakeBurst("fx", seed);
        ps->gravityModifier = 1;
        h.Step(10);
        std::vector<Particle> out = ps->particles();
        Destroy(ps->gameObject());
        h.Step();
        return out;
    };
    Random::InitState(99);
    // Records what the first draw after seeding with 99 gives. The generator is then seeded again,
    // so that only an effect's run lies between the seeding and the draw compared with this value.
    const float expectedDraw = [] {
        Random::InitState(99);
        return Random::value();
    }();
    Random::InitState(99);
    const auto a = run(42);
    EXPECT_EQ(Random::value(), expectedDraw) << "effects draw from their own stream";
    const auto b = run(42);
    const auto c = run(43);
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(b.size(), a.size());
    bool anyDiffers = false;
    // Compared exactly, without tolerance, because the same seed has to repeat the same
    // arithmetic. For the other seed a single differing position is enough.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].color, b[i].color);
        anyDiffers = anyDiffers || a[i].position != c[i].position;
    }
    EXPECT_TRUE(anyDiffers);
    // Values stay inside their ranges.
    for (const Particle& p : a) {
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.5f);
        // Red and white both have a red channel of 1, so any mix of them keeps it.
        EXPECT_EQ(p.color.r, 1.0f);
    }
}

TEST_F(ParticleSystemTest, AutomaticSeedsRepeatFromOneRunToTheNext) {
    auto run = [this] {
        ParticleSystem* ps = MakeBurst("fx", 0);
        ps->useAutoRandomSeed = true;
        // Activation has already started a play with the fixed seed, so the system is stopped and
        // played again for the automatic seed to take effect.
        ps->Stop();
        ps->Play();
        h.Step(3);
        return ps->particles();
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first[0].position, second[0].position) << "each play has its own seed";
    // Puts the automatic seed sequence back to its start, which is why the third run must match
    // the first and not the second.
    ResetAll();
    const auto again = run();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(again[i].position, first[i].position) << "a new run starts the same sequence";
}

TEST_F(ParticleSystemTest, ConeEmitsAlongTheObjectsForwardAndGravityPullsDown) {
    // Not played on activation, since the cone and the transform must be set before the burst
    // leaves.
    ParticleSystem* ps = MakeBurst("fx", 3, false);
    ps->shapeAngle = 20;
    ps->shapeRadius = 0.5f;
    // In world space the stored positions and velocities can be compared directly with world up
    // and with x = 5.
    ps->simulationSpace = ParticleSpace::World;
    ps->gravityModifier = 1;
    // Pointing the cone's axis up.
    ps->transform()->setEulerAngles(Vec3(-90, 0, 0));
    ps->transform()->setPosition(Vec3(5, 0, 0));
    ps->Play();
    h.Step();
    ASSERT_EQ(ps->particleCount(), 20);
    // The dot product of two unit vectors is the cosine of their angle, so within 20 degrees means
    // at least about 0.940, less a small slack.
    const float cosLimit = std::cos(20.0f * mathf::kDeg2Rad) - 1e-3f;
    std::vector<float> vy;
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(0, 1, 0)), cosLimit);
        // The base has radius 0.5, and even a full frame at top speed adds only 6 * sin(20°) / 60,
        // about 0.03, sideways.
        EXPECT_LT(glm::length(Vec2(p.position.x - 5, p.position.z)), 0.6f);
        vy.push_back(p.velocity.y);
    }
    h.Step(10);
    // Ten frames of gravity take 9.81 * 10 / 60, about 1.64, off each upward speed. Matching by
    // index works because no particle dies within this time.
    for (size_t i = 0; i < vy.size(); ++i)
        EXPECT_NEAR(ps->particles()[i].velocity.y, vy[i] - 9.81f * 10 / 60.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, RateLoopPauseStopAndStopAction) {
    GameObject* go = GameObject::Create("smoke");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 30;
    ps->duration = 1;
    // Longer than the test's two seconds, so nothing dies and the count equals the number emitted:
    // 30 * 2.
    ps->startLifetime = FloatRange(10);
    h.StepSeconds(2.0f);
    EXPECT_NEAR(ps->particleCount(), 60, 1) << "30 a second across two loops";
    EXPECT_TRUE(ps->isPlaying());

    ps->Pause();
    // A copy, so it keeps the old ages while the system goes on.
    const auto frozen = ps->particles();
    h.Step(10);
    EXPECT_EQ(ps->particles()[0].age, frozen[0].age);
    // Play after Pause resumes: the same first particle grows older instead of starting afresh.
    ps->Play();
    h.Step();
    EXPECT_GT(ps->particles()[0].age, frozen[0].age);

    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ParticleSystem* once = MakeBurst("once", 1);
    once->stopAction = ParticleStopAction::Destroy;
    // The reference turns false once the object is destroyed, where a plain pointer would dangle.
    Ref<GameObject> ref(once->gameObject());
    h.StepSeconds(1.2f);
    EXPECT_FALSE(ref) << "the finished effect removed its object";
}

TEST_F(ParticleSystemTest, PlayReachesChildSystemsAndSimulateRunsAhead) {
    ParticleSystem* parent = MakeBurst("parent", 1, false);
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* c = child->AddComponent<ParticleSystem>();
    c->playOnAwake = false;
    c->loop = false;
    c->rateOverTime = 0;
    // Five particles at 0.1 s and five more 0.2 s later, at 0.3 s, both inside the half second
    // stepped below.
    c->bursts = {ParticleBurst{0.1f, IntRange(5), 2, 0.2f}};
    parent->Play();
    EXPECT_TRUE(c->isPlaying());
    h.StepSeconds(0.5f);
    EXPECT_EQ(c->particleCount(), 10) << "two cycles of the delayed burst";
    parent->Stop();
    // An explicit Stop ends isPlaying at once, unlike a one-shot running out, which keeps it true
    // until the last particle dies.
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(parent->IsAlive()) << "stopped, but particles live on";

    // The run starts over and ends at 0.15 s, between the bursts at 0.1 and 0.3 s, so five
    // particles exist and not ten or more. It leaves the system paused.
    c->Simulate(0.15f, false);
    EXPECT_EQ(c->particleCount(), 5);
    EXPECT_TRUE(c->isPaused());
}

}  // namespace

namespace {

// An effect has room for its peak from the moment it is enabled, so emitting never grows its
// storage (a pooled effect copy is then used without allocating).
TEST_F(ParticleSystemTest, AnEnabledEffectHasRoomForItsPeak) {
    struct Case {
        const char* name;
        bool loop;
        float duration, rate, lifetime;
        std::vector<ParticleBurst> bursts;
    };
    // The cases reach their peaks differently: 20 from one burst, about 45 * 0.8 = 36 from a
    // steady stream, about 100 * 0.3 = 30 from a stream that ends before its particles die. In the
    // long-lived loop, particles of several 0.5 s cycles overlap, each cycle adding up to 3 * 9
    // from bursts.
    const Case cases[] = {
        {"burst", false, 0.5f, 0, 1.0f, {ParticleBurst{0.0f, IntRange(20), 1, 0.01f}}},
        {"stream", true, 1.0f, 45, 0.8f, {}},
        {"long-lived loop", true, 0.5f, 10, 2.0f, {ParticleBurst{0.1f, IntRange(5, 9), 3, 0.1f}}},
        {"one-shot stream", false, 0.3f, 100, 2.0f, {}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name, nullptr, false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = c.loop;
        ps->duration = c.duration;
        ps->rateOverTime = c.rate;
        ps->startLifetime = FloatRange(c.lifetime * 0.5f, c.lifetime);
        ps->bursts = c.bursts;
        go->SetActive(true);
        // Read after activation and before the first step, when nothing has been emitted yet.
        const size_t room = ps->particles().capacity();
        int most = 0;
        // 240 frames are 4 s, twice the longest lifetime, so the looping cases reach their steady
        // peak.
        for (int i = 0; i < 240; ++i) {
            h.Step();
            most = std::max(most, ps->particleCount());
        }
        // Without any particles the capacity check below would pass for no reason.
        EXPECT_GT(most, 0) << c.name;
        EXPECT_EQ(ps->particles().capacity(), room) << c.name << ": peak " << most;
    }
}

}  // namespace

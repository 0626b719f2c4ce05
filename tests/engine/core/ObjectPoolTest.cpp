#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CoreProbes.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/routine/AllocationCounter.h"

using namespace engine;
using namespace engine::coretest;

namespace {

// A shot with a look of its own under it, and a reference into its own tree.
class Shot : public ComponentOf<Shot> {
  public:
    Ref<GameObject> tip;
    int uses = 0;
    void OnEnable() override { ++uses; }
};

class ObjectPoolTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Register<Shot>("Shot",
                                     [](TypeBuilder<Shot>& t) { t.Field("tip", &Shot::tip); });
        AssetScope asset;
        shot = GameObject::Create("shot");
        shot->AddComponent<Probe>()->tag = "shot";
        shot->AddComponent<Shot>()->tip = GameObject::Create("tip", shot->transform());
        shot->transform()->setLocalPosition({0, 0, 1});
        look = GameObject::Create("look");
    }
    GameObject* shot = nullptr;
    GameObject* look = nullptr;
};

TEST_F(ObjectPoolTest, AReleasedCopyReadsAsDestroyedAndComesBackForTheNextSpawn) {
    GameObject* gun = GameObject::Create("gun");
    GameObject* first = ObjectPool::Spawn(shot, gun->transform());
    ASSERT_NE(first, nullptr);
    Ref<GameObject> firstRef(first);
    Ref<Shot> firstShot(first->GetComponent<Shot>());
    first->transform()->setLocalPosition({5, 5, 5});
    EXPECT_TRUE(ObjectPool::InUse(first));
    ObjectPool::Release(first);
    EXPECT_FALSE(firstRef) << "references made during its use read as null";
    EXPECT_FALSE(firstShot);
    EXPECT_EQ(ObjectPool::parkedCount(), 1u);
    g_calls.clear();

    GameObject* second = ObjectPool::Spawn(shot, gun->transform());
    EXPECT_EQ(second, first) << "the parked copy is taken back";
    EXPECT_EQ(ObjectPool::parkedCount(), 0u);
    EXPECT_EQ(second->transform()->parent(), gun->transform());
    EXPECT_EQ(second->transform()->localPosition(), Vec3(0, 0, 1)) << "the template's placement";
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shot.OnEnable"})) << "no second Awake";
    auto* s = second->GetComponent<Shot>();
    EXPECT_EQ(s->uses, 2);
    ASSERT_TRUE(s->tip) << "its reference into its own tree follows the new ids";
    EXPECT_EQ(s->tip->transform()->parent(), second->transform());
    // A spawn while the copy is in use makes another.
    GameObject* third = ObjectPool::Spawn(shot, gun->transform());
    EXPECT_NE(third, second);
}

TEST_F(ObjectPoolTest, PooledChildrenGoBackToTheirOwnPoolsAndOthersAreDestroyed) {
    GameObject* a = ObjectPool::Spawn(shot, nullptr);
    GameObject* aLook = ObjectPool::Spawn(look, a->transform());
    Ref<GameObject> plain(GameObject::Create("plain", a->transform()));
    ObjectPool::Release(a);
    EXPECT_EQ(ObjectPool::parkedCount(), 2u);
    GameObject* b = ObjectPool::Spawn(shot, nullptr);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->transform()->Find("look"), nullptr) << "the look went back on its own";
    EXPECT_EQ(ObjectPool::Spawn(look, b->transform()), aLook);

    // Not from the pool: released means destroyed at the end of the frame.
    Ref<GameObject> stranger(GameObject::Create("stranger"));
    ObjectPool::Release(stranger.get());
    h.Step();
    EXPECT_FALSE(stranger);
}

TEST_F(ObjectPoolTest, DelayedReleaseWaitsForScaledTimeAndCountsOnce) {
    GameObject* a = ObjectPool::Spawn(shot, nullptr);
    Ref<GameObject> ref(a);
    ObjectPool::Release(a, 0.5f);
    ObjectPool::Release(a, 0.1f);  // already on its way: the first release stands
    h.StepSeconds(0.3f);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(a->activeInHierarchy());
    h.StepSeconds(0.3f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectPool::parkedCount(), 1u);
    // A parked copy destroyed by other means (a scene load) drops out of its pool.
    GameObject* poolRoot = GameObject::Find("/ObjectPool");
    ASSERT_NE(poolRoot, nullptr);
    DestroyImmediate(poolRoot);
    GameObject* fresh = ObjectPool::Spawn(shot, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

}  // namespace

namespace {

// Prefilled copies are made and parked at once, so a later peak of that many takes them back.
TEST_F(ObjectPoolTest, APrefilledPoolServesItsPeakWithTheCopiesItMadeAhead) {
    GameObject* gun = GameObject::Create("gun");
    ObjectPool::Prefill(shot, 3);
    EXPECT_EQ(ObjectPool::copiesOf(shot), 3u);
    EXPECT_EQ(ObjectPool::parkedCount(), 3u);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "shot.Awake"), 3)
        << "they wake as a first spawn would";
    g_calls.clear();

    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(ObjectPool::Spawn(shot, gun->transform()));
    EXPECT_EQ(ObjectPool::copiesOf(shot), 3u) << "no copy made for the peak";
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "shot.Awake"), 0);
    for (GameObject* go : out) {
        EXPECT_TRUE(ObjectPool::InUse(go));
        EXPECT_EQ(go->transform()->parent(), gun->transform());
        EXPECT_TRUE(go->GetComponent<Shot>()->tip) << "its own references follow its ids";
    }
    // Copies in use count: asking for three again makes none, for four makes one.
    ObjectPool::Prefill(shot, 3);
    EXPECT_EQ(ObjectPool::copiesOf(shot), 3u);
    ObjectPool::Prefill(shot, 4);
    EXPECT_EQ(ObjectPool::copiesOf(shot), 4u);
    EXPECT_EQ(ObjectPool::parkedCount(), 1u);
    // Past the prefilled number the pool still grows as it would.
    ObjectPool::Spawn(shot, gun->transform());
    ObjectPool::Spawn(shot, gun->transform());
    EXPECT_EQ(ObjectPool::copiesOf(shot), 5u);
    // A copy destroyed by other means is no longer counted.
    Destroy(out[0]);
    h.Step();
    EXPECT_EQ(ObjectPool::copiesOf(shot), 4u);
    ObjectPool::Prefill(nullptr, 3);  // nothing to copy: nothing done
    EXPECT_EQ(ObjectPool::copiesOf(nullptr), 0u);
}

// After a prefill, using the copies and giving them back later (the delayed releases and their
// parking in a frame) allocates nothing; without it the same use makes copies, which allocates.
TEST_F(ObjectPoolTest, UsingPrefilledCopiesAllocatesNothing) {
    GameObject* holder = GameObject::Create("holder");
    // The holder and the engine's lists have room for four, from copies of another template.
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(ObjectPool::Spawn(shot, holder->transform()));
    for (GameObject* go : out)
        ObjectPool::Release(go);
    h.Step();
    auto useFour = [&](const GameObject* original) {
        out.clear();
        return alloc_count::During([&] {
            for (int i = 0; i < 4; ++i)
                out.push_back(ObjectPool::Spawn(original, holder->transform()));
        });
    };
    auto giveBack = [&] {
        return alloc_count::During([&] {
            for (GameObject* go : out)
                ObjectPool::Release(go, 0.1f);
            h.StepSeconds(0.2f);
        });
    };
    GameObject* other = [] {
        AssetScope asset;
        return GameObject::Create("other");
    }();
    EXPECT_GT(useFour(other), 0) << "the control: copies made on demand allocate";
    for (GameObject* go : out)
        ObjectPool::Release(go);
    ObjectPool::Prefill(look, 4);
    h.Step();
    EXPECT_EQ(useFour(look), 0);
    EXPECT_EQ(giveBack(), 0);
    EXPECT_EQ(ObjectPool::copiesOf(look), 4u);
    EXPECT_EQ(ObjectPool::parkedCount(), 12u);  // the looks, the shots and the others
}

TEST(ObjectPoolRule, InUseAtOnceCountsThoseStillOutAndTheNewOne) {
    struct Case {
        float lifetime, interval;
        size_t copies;
    };
    for (const Case& c :
         {Case{0.2f, 0.5f, 2}, Case{3.0f, 0.5f, 7}, Case{1.0f, 0.5f, 3}, Case{0.5f, 0.5f, 2},
          Case{1.1f, 0.4f, 4}, Case{1.0f, 0.0f, 1}, Case{0.0f, 0.5f, 1}})
        EXPECT_EQ(ObjectPool::InUseAtOnce(c.lifetime, c.interval), c.copies)
            << c.lifetime << " / " << c.interval;
}

}  // namespace

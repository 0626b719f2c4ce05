#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/TypeRegistry.h"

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

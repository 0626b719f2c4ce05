/*
 * Checks how prefabs are loaded, cached, copied and released. A loaded prefab is an inactive asset
 * tree outside the scene; scene nodes and Instantiate make live copies of it, with overrides
 * applied to the copy. Much of the checking is about references: those to objects inside the
 * prefab must move to the copy, while prefab fields must keep pointing at the asset. The last
 * tests cover failed loads and UnloadUnused, using the engine's object count to find leftovers.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/SceneLoader.h"

namespace assets_test {
namespace {

class PrefabTest : public AssetsTest {};

TEST_F(PrefabTest, AnInstanceTakesOverridesExtraComponentsAndChildren) {
    ASSERT_TRUE(BuildScene("scenes/1.json").ok());
    GameObject* reward = At("Canvas/Home/Reward");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->activeInHierarchy());
    EXPECT_FALSE(reward->isAsset());
    auto* rect = reward->transformAs<TestRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta, Vec2(300, 120));        // from the prefab
    EXPECT_EQ(rect->anchoredPosition, Vec2(0, -300));  // from the instance node

    // The asset's own caption says "Watch", as checked further down, so "Free" can only come from
    // the override.
    EXPECT_EQ(Get<Caption>(At("Canvas/Home/Reward/caption"))->text, "Free");
    // The asset root has no Caption, so this one was added by the instance node.
    EXPECT_EQ(Get<Caption>(reward)->text, "extra");
    EXPECT_NE(At("Canvas/Home/Reward/Badge"), nullptr);
    EXPECT_FALSE(At("Canvas/Home/Reward/icon")->activeSelf());

    // References inside the prefab point inside this instance, not at the asset.
    auto* probe = Get<Probe>(reward);
    EXPECT_EQ(probe->target.get(), At("Canvas/Home/Reward/caption"));
    // A probe that refers to itself must refer to its own copy, not to the probe in the asset.
    EXPECT_EQ(probe->peer.get(), probe);
    // The asset itself is untouched by the overrides.
    auto asset = Resources::Load<GameObject>("prefabs/rewardButton");
    ASSERT_TRUE(asset);
    EXPECT_EQ(Get<Caption>(Below(asset.get(), "caption"))->text, "Watch");
    EXPECT_EQ(Get<Caption>(asset.get()), nullptr);
}

TEST_F(PrefabTest, ResourcesLoadGivesTheCachedAssetRootAndInstantiateMakesLiveCopies) {
    auto asset = Resources::Load<GameObject>("Prefabs/rewardButton");  // folder case differs
    ASSERT_TRUE(asset);
    // Comparing pointers shows that both spellings lead to one cached object, and the count of 1
    // below shows that no second entry was made.
    EXPECT_EQ(asset.get(), Resources::Load<GameObject>("prefabs/rewardButton").get());
    EXPECT_EQ(PrefabLibrary::loadedCount(), 1u);
    EXPECT_TRUE(asset->isAsset());
    EXPECT_FALSE(asset->activeInHierarchy());
    EXPECT_TRUE(Engine::Get().RootObjects().empty());
    // Loading an asset must not wake its components. The first events come from the copies made
    // below.
    EXPECT_TRUE(Events().empty());

    GameObject* a = Instantiate(asset.get());
    GameObject* b = Instantiate(asset.get());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(asset->activeInHierarchy());
    // Each copy wakes fully before Instantiate returns, so the two pairs follow each other and do
    // not mix.
    EXPECT_EQ(Events(), (std::vector<std::string>{"reward.Awake", "reward.OnEnable", "reward.Awake",
                                                  "reward.OnEnable"}));
    EXPECT_EQ(Get<Probe>(a)->target.get(), Below(a, "caption"));
    EXPECT_EQ(Get<Probe>(b)->target.get(), Below(b, "caption"));
    EXPECT_EQ(Get<Probe>(b)->peer.get(), Get<Probe>(b));
}

TEST_F(PrefabTest, NestedPrefabsApplyTheirOverridesAndReferencesRemapThroughBothLevels) {
    auto card = PrefabLibrary::Load("prefabs/card");
    ASSERT_TRUE(card.ok()) << card.error();
    GameObject* asset = card.value().get();
    GameObject* buy = Below(asset, "buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->isAsset());
    // The card switches off the button it contains. The icon checked next keeps its own flag set,
    // because activeSelf ignores inactive parents.
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(Below(asset, "buy/icon")->activeSelf());
    EXPECT_EQ(Get<Caption>(Below(asset, "buy/caption"))->text, "Buy");
    // The reference crosses a prefab border: the card's probe names an object that belongs to the
    // nested button.
    EXPECT_EQ(Get<Probe>(asset)->target.get(), Below(asset, "buy/caption"));
    // Loading the card brought in the button prefab as an entry of its own.
    EXPECT_EQ(PrefabLibrary::loadedCount(), 2u);

    GameObject* copy = Instantiate(asset);
    EXPECT_EQ(Get<Probe>(copy)->target.get(), Below(copy, "buy/caption"));
    // This reference was set inside the button prefab, so it has been remapped twice: once into
    // the card and once more into the copy.
    EXPECT_EQ(Get<Probe>(Below(copy, "buy"))->target.get(), Below(copy, "buy/caption"));
    // The copy of an inactive part stays inactive until shown.
    EXPECT_FALSE(Below(copy, "buy")->activeInHierarchy());
    // The button's probe is missing here because its object is inactive.
    EXPECT_EQ(Events(), (std::vector<std::string>{"card.Awake", "card.OnEnable"}));
}

TEST_F(PrefabTest, PrefabFieldsPointAtAssetRootsAndStayThereInCopies) {
    ASSERT_TRUE(BuildScene("scenes/1.json").ok());
    auto* probe = Get<Probe>(At("World"));
    auto reward = Resources::Load<GameObject>("prefabs/rewardButton");
    auto card = Resources::Load<GameObject>("prefabs/card");
    EXPECT_EQ(probe->spawn.get(), reward.get());
    ASSERT_EQ(probe->spawns.size(), 3u);
    EXPECT_EQ(probe->spawns[0].get(), card.get());
    // An empty entry keeps its place in the list, so the prefab after it is still at index 2.
    EXPECT_FALSE(probe->spawns[1]);
    EXPECT_EQ(probe->spawns[2].get(), reward.get());

    // A prefab may name itself in a field: no cycle, and a copy still names the asset.
    auto spawner = Resources::Load<GameObject>("prefabs/selfSpawner");
    ASSERT_TRUE(spawner);
    EXPECT_EQ(Get<Probe>(spawner.get())->spawn.get(), spawner.get());
    GameObject* copy = Instantiate(spawner.get());
    // Unlike target, which moves to the copy, a prefab field keeps naming the asset even when that
    // asset is the object being copied.
    EXPECT_EQ(Get<Probe>(copy)->spawn.get(), spawner.get());
}

TEST_F(PrefabTest, ACycleOfPrefabsIsAnErrorNamingTheChain) {
    // Compared after the failure to show that the half-built objects of both prefabs were
    // destroyed.
    const size_t before = Engine::Get().objectCount();
    auto r = PrefabLibrary::Load("prefabs/cycleA");
    ASSERT_FALSE(r.ok());
    const std::string expected =
        "assets/prefabs/cycleB.json: object \"b/inner\": prefab cycle: prefabs/cycleA -> "
        "prefabs/cycleB -> prefabs/cycleA; prefab used at assets/prefabs/cycleA.json: object "
        "\"a/b\"";
    EXPECT_EQ(r.error(), expected);
    EXPECT_EQ(Errors(), (std::vector<std::string>{expected}));
    EXPECT_EQ(Engine::Get().objectCount(), before);
    EXPECT_EQ(PrefabLibrary::loadedCount(), 0u);
    // Entering the cycle from its other end fails as well, so the first attempt left no usable
    // part of cycleB in the cache.
    EXPECT_FALSE(Resources::Load<GameObject>("prefabs/cycleB"));
}

TEST_F(PrefabTest, AFailedSceneKeepsThePrefabsLoadedBeforeIt) {
    auto card = Resources::Load<GameObject>("prefabs/card");
    ASSERT_TRUE(card);
    const size_t before = Engine::Get().objectCount();
    EXPECT_FALSE(BuildScene("bad/brokenPrefab.json").ok());
    EXPECT_EQ(Engine::Get().objectCount(), before);
    // The broken prefab is not counted, while the two loaded before the failed scene remain.
    EXPECT_EQ(PrefabLibrary::loadedCount(), 2u);  // card and the button inside it
    // Still the same object, so the card was kept and not loaded afresh.
    EXPECT_EQ(Resources::Load<GameObject>("prefabs/card").get(), card.get());
}

TEST_F(PrefabTest, UnloadUnusedKeepsOnlyPrefabsHeldElsewhere) {
    const size_t empty = Engine::Get().objectCount();
    // The returned handle is dropped at the end of this statement, which leaves the card with no
    // holder outside the library.
    ASSERT_TRUE(PrefabLibrary::Load("prefabs/card").ok());
    auto held = Resources::Load<GameObject>("prefabs/rewardButton");
    // The root, its caption and its icon.
    const size_t buttonObjects = 3;
    ASSERT_EQ(PrefabLibrary::loadedCount(), 2u);

    // The card goes because nobody else holds it. The button stays because of held, although the
    // card that brought it in is gone.
    PrefabLibrary::UnloadUnused();
    EXPECT_EQ(PrefabLibrary::loadedCount(), 1u);
    // The card's objects, including its nested copy of the button, are gone; just the three
    // objects of the held asset remain above the starting count.
    EXPECT_EQ(Engine::Get().objectCount(), empty + buttonObjects);
    EXPECT_EQ(Resources::Load<GameObject>("prefabs/rewardButton").get(), held.get());
    EXPECT_EQ(Get<Caption>(Below(held.get(), "caption"))->text, "Watch");
}

}  // namespace
}  // namespace assets_test

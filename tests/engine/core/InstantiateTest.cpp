/*
 * Builds small object trees, copies them with Instantiate and checks the copy against its source.
 * The first test covers data: field values carry over, references into the tree lead to the copied
 * counterparts, and references out of it stay as they were. The second covers waking, using the
 * g_calls log to see which hooks ran and when.
 */
#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
using namespace engine::coretest;

namespace {

TEST_F(CoreTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    TypeRegistry::Register<Linker>("Linker", [](TypeBuilder<Linker>& t) {
        t.Field("target", &Linker::target)
            .Field("counter", &Linker::counter)
            .Field("list", &Linker::list)
            .Field("value", &Linker::value);
    });
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root", nullptr, false);
    GameObject* inner = GameObject::Create("inner", root->transform());
    inner->transform()->setLocalPosition({1, 2, 3});
    auto* counter = inner->AddComponent<Counter>();
    counter->updates = 7;
    auto* link = root->AddComponent<Linker>();
    link->target = inner;
    link->counter = counter;
    link->list = {Ref<Transform>(inner->transform()), Ref<Transform>(outside->transform())};
    link->value = 42;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "root(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    auto* l2 = copy->GetComponent<Linker>();
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->value, 42);
    GameObject* inner2 = copy->transform()->Find("inner")->gameObject();
    EXPECT_NE(inner2, inner);
    EXPECT_EQ(l2->target.get(), inner2);
    EXPECT_EQ(l2->counter.get(), inner2->GetComponent<Counter>());
    EXPECT_EQ(inner2->GetComponent<Counter>()->updates, 7);
    // The two entries part ways: the first pointed at inner, which was copied, so it moves to
    // inner2; the second pointed outside the copied tree and keeps its target.
    EXPECT_EQ(l2->list[0].get(), inner2->transform());
    EXPECT_EQ(l2->list[1].get(), outside->transform());
    EXPECT_EQ(inner2->transform()->localPosition(), Vec3(1, 2, 3));
}

TEST_F(CoreTest, PrefabAssetsNeverWakeButTheirCopiesDo) {
    GameObject* prefab;
    {
        AssetScope asset;
        prefab = GameObject::Create("prefab");
        prefab->AddComponent<Probe>()->tag = "prefab";
    }
    EXPECT_FALSE(prefab->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("prefab"), nullptr);
    EXPECT_TRUE(g_calls.empty());
    GameObject* copy = Instantiate(prefab);
    EXPECT_TRUE(copy->activeInHierarchy());
    // The tag was set on the prefab after AddComponent, so finding it in both entries shows that
    // fields reach the copy before its Awake runs.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"prefab.Awake", "prefab.OnEnable"}));
}

}  // namespace

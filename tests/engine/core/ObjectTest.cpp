#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreProbes.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace engine::coretest;

namespace {

TEST_F(CoreTest, DestroyIsDeferredAndReferencesReadNullAfterwards) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("b", go->transform());
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Counter> comp(child->AddComponent<Counter>());
    Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_EQ(go->transform()->childCount(), 1);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
    // A new object reusing the slot does not revive the old reference.
    GameObject* fresh = GameObject::Create("c");
    EXPECT_FALSE(ref);
    EXPECT_NE(Ref<GameObject>(fresh), ref);
}

TEST_F(CoreTest, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> ref(GameObject::Create("a"));
    Destroy(ref.get(), 0.5f);
    h.StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    h.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, FindByPathAndName) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform(), false);
    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("/a/b"), b);
    EXPECT_EQ(GameObject::Find("c"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(a->transform()->Find("b/x"), nullptr);
}

// Lookups by class: a component is found as its own class and as every class it extends; a class
// without an identity of its own (derived without ComponentOf) or an interface is still found.
TEST_F(CoreTest, ComponentsAreFoundByTheirClassAndEveryClassAbove) {
    struct Listener {
        virtual ~Listener() = default;
        virtual int heard() const = 0;
    };
    class Base : public ComponentOf<Base> {};
    class Middle : public ComponentOf<Middle, Base> {};
    class Leaf : public ComponentOf<Leaf, Middle>, public Listener {
      public:
        int heard() const override { return 3; }
    };
    class Plain : public Counter {};  // no identity of its own
    GameObject* go = GameObject::Create("a");
    auto* counter = go->AddComponent<Counter>();
    auto* plain = go->AddComponent<Plain>();
    auto* leaf = go->AddComponent<Leaf>();
    auto* middle = go->AddComponent<Middle>();

    EXPECT_EQ(go->GetComponent<Base>(), leaf);  // the first one that is a Base
    EXPECT_EQ(go->GetComponent<Middle>(), leaf);
    EXPECT_EQ(go->GetComponent<Leaf>(), leaf);
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{leaf, middle}));
    EXPECT_EQ(go->GetComponents<Leaf>(), (std::vector<Leaf*>{leaf}));
    EXPECT_EQ(go->GetComponents<Counter>(), (std::vector<Counter*>{counter, plain}));
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    ASSERT_NE(go->GetComponent<Listener>(), nullptr);
    EXPECT_EQ(go->GetComponent<Listener>()->heard(), 3);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(go->transformAs<Transform>(), go->transform());
    Destroy(leaf);
    h.Step();
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{middle}));
}

// Roots keep the order they became roots in through many removals, and each knows its index.
TEST_F(CoreTest, RootsKeepTheirOrderAndIndexThroughRemovals) {
    std::vector<GameObject*> all;
    for (int i = 0; i < 100; ++i)
        all.push_back(GameObject::Create("r" + std::to_string(i)));
    GameObject* holder = GameObject::Create("holder");
    std::vector<GameObject*> kept;
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0)
            kept.push_back(all[i]);
        else if (i % 3 == 1)
            Destroy(all[i]);
        else
            all[i]->transform()->SetParent(holder->transform());
    }
    kept.push_back(holder);
    h.Step();
    EXPECT_EQ(Engine::Get().RootObjects(), kept);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
    // Back at the root: last in line.
    all[2]->transform()->SetParent(nullptr);
    EXPECT_EQ(Engine::Get().RootObjects().back(), all[2]);
    EXPECT_EQ(all[2]->transform()->GetSiblingIndex(), static_cast<int>(kept.size()));
    EXPECT_EQ(holder->transform()->childCount(), 32);
}

}  // namespace

// The one instance of a scene component: who holds it, who may release it, and that it reads
// null once its holder is destroyed.
#include "game/framework/SceneInstance.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace scene_instance_test {
class Probe : public engine::ComponentOf<Probe> {};
}  // namespace scene_instance_test

namespace {

using engine::GameObject;
using Quorl_Framework::SceneInstance;
using scene_instance_test::Probe;
using Slot = SceneInstance<Probe>;

class SceneInstanceTest : public engine::test::EngineTest {
  protected:
    Probe* Make(const char* name) { return GameObject::Create(name)->AddComponent<Probe>(); }
};

TEST_F(SceneInstanceTest, TakeReplacesWhileTakeIfFreeKeepsTheFirst) {
    Probe* first = Make("first");
    Probe* second = Make("second");
    EXPECT_TRUE(Slot::TakeIfFree(first));
    EXPECT_FALSE(Slot::TakeIfFree(second));
    EXPECT_EQ(Slot::Get(), first);
    EXPECT_TRUE(Slot::TakeIfFree(first));  // the holder asking again keeps it
    Slot::Take(second);
    EXPECT_EQ(Slot::Get(), second);
}

TEST_F(SceneInstanceTest, OnlyTheHolderReleasesIt) {
    Probe* holder = Make("holder");
    Probe* other = Make("other");
    Slot::Take(holder);
    Slot::Release(other);
    EXPECT_EQ(Slot::Get(), holder);
    Slot::Release(holder);
    EXPECT_EQ(Slot::Get(), nullptr);
    EXPECT_TRUE(Slot::TakeIfFree(other));
}

TEST_F(SceneInstanceTest, ADestroyedHolderReadsNullAndFreesTheSlot) {
    Probe* holder = Make("holder");
    Slot::Take(holder);
    engine::Destroy(holder->gameObject());
    h.Step();
    EXPECT_EQ(Slot::Get(), nullptr);
    Probe* next = Make("next");
    EXPECT_TRUE(Slot::TakeIfFree(next));
    EXPECT_EQ(Slot::Get(), next);
}

}  // namespace

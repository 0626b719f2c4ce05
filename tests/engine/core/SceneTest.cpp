/*
 * Checks that a scene load destroys the old scene's objects, spares the ones marked to survive,
 * and can be held back just before it takes effect.
 */
#include <gtest/gtest.h>

#include "CoreProbes.h"

using namespace engine;
using namespace engine::coretest;

namespace {

TEST_F(CoreTest, SceneLoadKeepsObjectsThatSurviveLoads) {
    Engine::Get().SetSceneBuilder(
        [](int index) { GameObject::Create("scene" + std::to_string(index)); });
    Engine::Get().LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> old(GameObject::Find("scene0"));
    auto op = Engine::Get().LoadSceneAsync(1);
    // While activation is refused, even five steps leave the load at 0.9 with the old scene alive;
    // one step after permission completes it.
    op->allowSceneActivation = false;
    h.Step(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(old);
    op->allowSceneActivation = true;
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("scene1"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(Engine::Get().activeScene(), 1);
}

}  // namespace

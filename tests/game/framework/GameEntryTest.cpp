#include "game/framework/GameEntry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/framework/Behaviour.h"
#include "game/framework/DynamicResolution.h"
#include "game/framework/Timer.h"

using engine::GameObject;
using Quorl_Framework::GameEntry;
using Quorl_Framework::Timer;
using Quorl_Framework::TimerObjs;

namespace {

class GameEntryTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        engine::Engine::Get().SetSceneBuilder([](int) { GameObject::Create("SceneObject"); });
        entry = GameObject::Create("GameEntry");
        entry->AddComponent<GameEntry>();
    }
    void TearDown() override { engine::Engine::Get().SetSceneBuilder(nullptr); }
    GameObject* entry = nullptr;
};

TEST_F(GameEntryTest, FirstFrameAddsTheRelayAndDynamicResolutionInOrder) {
    EXPECT_EQ(entry->GetComponent<Quorl_Framework::Behaviour>(), nullptr);
    h.Step();
    ASSERT_EQ(entry->components().size(), 4u);  // the transform comes first
    EXPECT_NE(dynamic_cast<GameEntry*>(entry->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Quorl_Framework::Behaviour*>(entry->components()[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<DynamicResolution*>(entry->components()[3].get()), nullptr);
    h.Step(3);
    EXPECT_EQ(entry->GetComponents<Quorl_Framework::Behaviour>().size(), 1u);
}

TEST_F(GameEntryTest, StartsTheTimerServiceOnce) {
    h.Step();
    int fired = 0;
    Timer::Register(0.0f, [&](const TimerObjs&) { ++fired; });
    h.Step();
    EXPECT_EQ(fired, 1);
    Timer::Init();
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Timer.Init: the timer service is already initialised"});
}

TEST_F(GameEntryTest, ItsObjectAndTimersSurviveSceneLoads) {
    h.Step();
    int fired = 0;
    Timer::Register(0.5f, -1, [&](const TimerObjs&) { ++fired; });
    GameObject* child = GameObject::Create("child", entry->transform());
    engine::Engine::Get().LoadSceneNow(1);
    EXPECT_TRUE(entry->dontDestroyOnLoad());
    ASSERT_NE(GameObject::Find("SceneObject"), nullptr);
    EXPECT_EQ(GameObject::Find("GameEntry"), entry);
    EXPECT_EQ(child->transform()->parent(), entry->transform());
    h.Step(4, 0.25f);
    EXPECT_EQ(fired, 2);
}

}  // namespace

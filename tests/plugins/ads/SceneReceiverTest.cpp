/*
 * Checks that an event receiver named in the start scene's file is created with that scene and is
 * still the current one after another scene loads. SetUp writes both scene files under the
 * harness's data folder and points the assets path there; the test then loads them by index.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/setup/EngineSetup.h"
#include "engine/testing/Harness.h"
#include "plugins/ads/AdsStandInTypes.h"
#include "plugins/ads/IronSourceEvents.h"

namespace {

class SceneReceiverTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        engine::Application::setAssetsPath(h.dataFolder());
        std::filesystem::create_directories(h.dataFolder() + "/scenes");
        Write(0, R"({"roots": [{"name": "IronSourceEvents",
                                "components": [{"type": "IronSourceEvents"}]}]})");
        Write(1, R"({"roots": [{"name": "Game"}]})");
        engine::SetupEngine();
        // Scene files name components by type string, so the types are registered before the first
        // load.
        plugins::RegisterAdsStandInTypes();
    }
    void Write(int index, const char* text) {
        std::ofstream(h.dataFolder() + "/" + engine::SceneFile(index)) << text;
    }
};

TEST_F(SceneReceiverTest, TheStartSceneMakesTheReceiverAndItOutlivesTheSceneLoad) {
    engine::Engine::Get().LoadSceneNow(0);
    plugins::ads::IronSourceEvents* receiver = plugins::ads::IronSourceEvents::current();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->gameObject(), engine::GameObject::Find("IronSourceEvents"));
    engine::Engine::Get().LoadSceneNow(1);
    // A step after the load gives any work left for the next frame a chance to run before the
    // pointers are compared.
    h.Step();
    EXPECT_NE(engine::GameObject::Find("Game"), nullptr);
    EXPECT_EQ(plugins::ads::IronSourceEvents::current(), receiver);
}

}  // namespace

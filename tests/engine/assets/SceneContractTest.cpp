/*
 * Checks FindMissingPaths, which takes a scene file and a list of object paths and returns the
 * paths the scene does not have, leaving no objects, prefabs or events behind.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/SceneContract.h"

namespace assets_test {
namespace {

class SceneContractTest : public AssetsTest {};

TEST_F(SceneContractTest, ListsThePathsTheSceneLacksWithoutWakingAnything) {
    const size_t objects = Engine::Get().objectCount();
    // Four of the six paths exist, among them one inside a prefab instance and one under the
    // inactive popup. The two missing ones come back in the order they were asked for.
    auto missing = FindMissingPaths(
        "scenes/1.json", {"Canvas/Home/Start", "Canvas/Home/Reward/caption", "Canvas/Popup/Body",
                          "Canvas/Home/Stop", "World/Ground/Stone", "Canvas/Shop"});
    ASSERT_TRUE(missing.ok()) << missing.error();
    EXPECT_EQ(missing.value(), (std::vector<std::string>{"Canvas/Home/Stop", "Canvas/Shop"}));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Engine::Get().objectCount(), objects);
    EXPECT_EQ(PrefabLibrary::loadedCount(), 0u);
    EXPECT_TRUE(Engine::Get().RootObjects().empty());
}

TEST_F(SceneContractTest, ABrokenSceneIsAnError) {
    auto missing = FindMissingPaths("bad/unknownType.json", {"Canvas"});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(),
              "assets/bad/unknownType.json: object \"Canvas/Home\": no component type \"Imagee\"");
    // Even with no paths to look for, a scene that cannot be loaded is an error and not an empty
    // result.
    EXPECT_FALSE(FindMissingPaths("scenes/9", {}).ok());
}

}  // namespace
}  // namespace assets_test

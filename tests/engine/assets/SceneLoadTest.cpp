/*
 * Loads whole scene files and checks the resulting objects, references, settings and wake-up
 * order. Some tests call BuildScene directly, others go through the engine's LoadSceneNow and
 * LoadSceneAsync, which take a scene number and find the matching file under scenes/. Expected
 * values mirror the contents of the data files, so a change to scenes/1.json or scenes/2.json has
 * to be matched here.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneSettings.h"

namespace assets_test {
namespace {

class SceneLoadTest : public AssetsTest {};

TEST_F(SceneLoadTest, BuildsNestedObjectsWithTheirSettingsAndFields) {
    ASSERT_TRUE(BuildScene("scenes/1.json").ok());
    EXPECT_TRUE(Errors().empty());

    GameObject* world = At("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->tag(), "Respawn");
    EXPECT_EQ(world->layer(), 3);
    EXPECT_EQ(world->transform()->localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(world->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(world->transform()->localScale(), Vec3(2, 2, 2));
    EXPECT_NE(At("World/Ground/Stone"), nullptr);

    auto* probe = Get<Probe>(world);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "world");
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 1.5f);
    EXPECT_EQ(probe->color, Color(1, 0, 0, 1));
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(probe->note);
    EXPECT_EQ(probe->note->text, "hello");

    auto* canvas = At("Canvas")->transformAs<TestRect>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sizeDelta, Vec2(1080, 1920));
    auto* home = At("Canvas/Home")->transformAs<TestRect>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->anchorMax, Vec2(1, 1));
    // A node without "rect" keeps a plain transform even under a rect.
    EXPECT_EQ(At("Canvas/Home/Title")->transformAs<TestRect>(), nullptr);

    // Settings belong to the scene as a whole. The second argument is the fallback, chosen to
    // differ from the value in the file so that a missing setting fails the test.
    EXPECT_EQ(SceneSettings::Value("gravity", 0.0f), -9.5f);
    EXPECT_EQ(SceneSettings::Value<std::string>("ambient", ""), "#202020");
}

TEST_F(SceneLoadTest, ReferencesByPathNameObjectsAndComponentsOfTheFile) {
    ASSERT_TRUE(BuildScene("scenes/1.json").ok());
    auto* probe = Get<Probe>(At("World"));
    ASSERT_NE(probe, nullptr);
    // World refers to objects under Canvas, a different root, so these paths start at the top of
    // the file and not at the node that holds the field.
    EXPECT_EQ(probe->target.get(), At("Canvas/Home/Title"));
    EXPECT_EQ(probe->peer.get(), Get<Probe>(At("Canvas/Home/Start")));
    // A reference of a base type finds the derived component.
    EXPECT_EQ(probe->anchor.get(), At("Canvas/Home")->transform());
}

TEST_F(SceneLoadTest, AwakeRunsOnceTheWholeTreeIsBuiltInFileOrder) {
    ASSERT_TRUE(BuildScene("scenes/1.json").ok());
    // The popup and its child are inactive: not woken. Inside the instance, the prefab's own
    // probe wakes with its object.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"world.Awake", "world.OnEnable", "start.Awake",
                                        "start.OnEnable", "reward.Awake", "reward.OnEnable"}));
    auto* world = Get<Probe>(At("World"));
    // The world probe wakes first, yet its references into the other root are already set. This
    // holds only if references are resolved before the first Awake.
    EXPECT_TRUE(world->peerAtAwake);
    EXPECT_TRUE(world->targetAtAwake);
    // The two roots are World and Canvas, both present before anything wakes.
    EXPECT_EQ(world->rootsAtAwake, 2u);
}

TEST_F(SceneLoadTest, InactiveNodesWakeOnFirstActivation) {
    ASSERT_TRUE(BuildScene("scenes/1.json").ok());
    GameObject* popup = At("Canvas/Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());
    // Time passing alone must not wake the popup; the events are cleared afterwards, so those
    // checked below come from SetActive.
    h.Step(3);
    Events().clear();
    popup->SetActive(true);
    // The disabled component on the child is woken but not enabled.
    EXPECT_EQ(Events(), (std::vector<std::string>{"popup.Awake", "popup.OnEnable", "body.Awake"}));
    EXPECT_FALSE(Get<Probe>(At("Canvas/Popup/Body"))->enabled());
}

TEST_F(SceneLoadTest, LoadSceneAsyncBuildsTheFileAndKeepsObjectsMarkedToSurvive) {
    Engine::Get().LoadSceneNow(1);
    ASSERT_NE(At("Canvas"), nullptr);
    GameObject* keeper = GameObject::Create("Keeper");
    // Without this mark the object would go away with scene 1, as Canvas and World do below.
    DontDestroyOnLoad(keeper);

    auto op = Engine::Get().LoadSceneAsync(2);
    // Holds the switch back: after five frames the operation is still not done and the old scene
    // is still in place.
    op->allowSceneActivation = false;
    h.Step(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(At("Canvas"), nullptr);

    op->allowSceneActivation = true;
    // Waits for the operation to finish, with a limit of 1.0 so that a load that never ends fails
    // the test instead of hanging it.
    ASSERT_TRUE(h.StepUntil([&] { return op->isDone(); }, 1.0f));
    EXPECT_EQ(Engine::Get().activeScene(), 2);
    EXPECT_EQ(At("Canvas"), nullptr);
    EXPECT_EQ(At("World"), nullptr);
    ASSERT_NE(At("Game"), nullptr);
    EXPECT_TRUE(At("Game")->activeInHierarchy());
    // The same pointer as before, so the object itself survived and was not rebuilt.
    EXPECT_EQ(At("Keeper"), keeper);
    EXPECT_EQ(SceneSettings::Value<std::string>("mode", ""), "battle");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneLoadTest, AMissingSceneFileIsReportedAndLeavesTheSceneEmpty) {
    Engine::Get().LoadSceneNow(1);
    // Scene 1 is already gone when the missing file is reported, unlike a failed BuildScene, which
    // leaves the existing roots alone.
    Engine::Get().LoadSceneNow(7);
    EXPECT_TRUE(Engine::Get().RootObjects().empty());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"assets/scenes/7.json: no such scene file"}));
    EXPECT_TRUE(SceneSettings::Current().empty());
}

}  // namespace
}  // namespace assets_test

// The unlock notice: the item's name and its turning model rendered for the notice, the fade,
// and the callback that runs exactly once per notice however it is hidden.
#include "game/ui/UnlockWeapon.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/framework/LanguageMgr.h"
#include "game/ui/ModelSpin.h"
#include "game/ui/UnlockRenderModel.h"
#include "tests/game/ui/PanelTestFixture.h"

namespace {

// Runs the unlock notice on a small hand-built scene: a render rig with a camera and a model
// parent, a canvas holding the notice, and a battle manager that supplies the model list. Show
// writes the item's name, puts a copy of its model on the rig and fades the notice in; confirm
// fades it out, and being hidden clears the rig and runs the callback. The rig's current item is
// static state, back at -1 once the notice has gone. The battle manager is reached through
// BattleReach, so it must be registered there before Show can find a model.
constexpr int kDrone = 7;

class UnlockWeaponTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        auto* render = engine::GameObject::Create("UnlockRender");
        engine::GameObject::Create("camera", render->transform(), false);
        engine::GameObject::Create("model", render->transform());
        renderModel = render->AddComponent<UnlockRenderModel>();

        canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        root = HiddenRoot("UnlockWeapon", canvas->transform());
        Add<engine::Text>(root, "name");
        Add<engine::Button>(root, "confirm");
        group = root->AddComponent<engine::CanvasGroup>();
        // Starts transparent, so reaching an alpha of 1 proves that the fade-in ran.
        group->alpha = 0;
        notice = root->AddComponent<UnlockWeapon>();

        // The battle's model list, with a recognisable template at the drone's shopModel.
        const int slot = data().GetItemConfig(kDrone)->shopModel;
        auto res = std::make_shared<GameResConfig>();
        // The list is indexed by shopModel itself, so it needs one entry more than that index: a
        // slot of 3 needs four entries, and those before it stay empty.
        res->cannoons.resize(static_cast<size_t>(slot) + 1);
        {
            // The braces end the asset scope right after the template is made, so the battle
            // object below is created outside it.
            engine::AssetScope asset;
            engine::GameObject* model = engine::GameObject::Create("droneModel");
            // A scale other than 1 lets the test see that the copy kept the template's own scale.
            model->transform()->setLocalScale(engine::Vec3(2));
            // The empty deleter means the list refers to the model without owning it; dropping the
            // last shared_ptr does not delete an engine object.
            res->cannoons[static_cast<size_t>(slot)] =
                std::shared_ptr<engine::GameObject>(model, [](engine::GameObject*) {});
        }
        holder = engine::GameObject::Create("Battle", nullptr, false);
        auto* manager = holder->AddComponent<GameAllManager>();
        manager->res = res;
        BattleReach::Use(manager);
    }
    engine::Transform* ModelHolder() const { return renderModel->modelParent->transform(); }
    bool CameraShown() const { return renderModel->cameraGo->activeSelf(); }

    engine::GameObject* holder = nullptr;
    UnlockRenderModel* renderModel = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    UnlockWeapon* notice = nullptr;
};

TEST_F(UnlockWeaponTest, ShowsTheNameAndTheTurningModel) {
    notice->Show(kDrone, nullptr);
    ASSERT_TRUE(root->activeSelf());
    EXPECT_EQ(UnlockWeapon::Instance(), notice);
    EXPECT_EQ(TextOf(root, "name"),
              Quorl_Framework::LanguageMgr::GetText(data().GetItemConfig(kDrone)->name));
    ASSERT_EQ(ModelHolder()->childCount(), 1);
    engine::Transform* model = ModelHolder()->GetChild(0);
    // Matches the beginning of the name only, so a suffix added to the copy's name does not
    // matter.
    EXPECT_EQ(model->gameObject()->name().rfind("droneModel", 0), 0u);
    EXPECT_TRUE(model->gameObject()->activeSelf());
    EXPECT_EQ(model->localPosition(), engine::Vec3(0));
    EXPECT_EQ(model->localScale(), engine::Vec3(2));  // the template's own placement kept
    // A quaternion and its negative describe the same turn, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(model->localRotation(), engine::Euler({0, -140, 0}))), 1.0f,
                1e-5f);
    EXPECT_TRUE(CameraShown());
    EXPECT_EQ(UnlockRenderModel::currentId, kDrone);

    h.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // 30 degrees a second about its own up axis.
    h.StepSeconds(0.75f);
    ASSERT_NE(model->gameObject()->GetComponent<ModelSpin>(), nullptr);
    EXPECT_NEAR(std::abs(glm::dot(model->localRotation(), engine::Euler({0, -110, 0}))), 1.0f,
                1e-3f);
}

TEST_F(UnlockWeaponTest, ConfirmFadesOutClearsTheModelAndRunsTheCallbackOnce) {
    int calls = 0;
    notice->Show(kDrone, [&] { ++calls; });
    h.StepSeconds(0.3f);
    Press(root, "confirm");
    // The callback belongs to the hiding, not to the press: 0.1 s into the fade it has not run,
    // and by 0.25 s the notice is hidden and it has.
    h.StepSeconds(0.1f);
    EXPECT_TRUE(root->activeSelf());  // still fading
    EXPECT_EQ(calls, 0);
    h.StepSeconds(0.15f);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(calls, 1);
    // The model is counted one step after the hide, which gives its removal time to finish.
    h.Step();
    EXPECT_EQ(ModelHolder()->childCount(), 0);
    EXPECT_FALSE(CameraShown());
    EXPECT_EQ(UnlockRenderModel::currentId, -1);
}

TEST_F(UnlockWeaponTest, CallbackRunsOnceWhateverHidesTheNotice) {
    int calls = 0;
    notice->Show(kDrone, [&] { ++calls; });
    // The notice's own active flag stays true here; it is disabled through its parent, and that
    // must count as hiding too.
    canvas->SetActive(false);  // hidden from above, not by its button
    EXPECT_EQ(calls, 1);
    canvas->SetActive(true);
    // Showing the canvas again brings the notice back with its callback already spent, so this
    // second hide must not run it again.
    root->SetActive(false);
    EXPECT_EQ(calls, 1);

    // Shown twice before hiding: each notice's callback runs once.
    int second = 0;
    notice->Show(kDrone, [&] { ++calls; });
    // The second Show must not lose the first callback: after one hide, calls goes from 1 to 2 and
    // second from 0 to 1.
    notice->Show(kDrone, [&] { ++second; });
    root->SetActive(false);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(second, 1);

    // A notice shown from the shop has no callback; a new one replaces the old model.
    notice->Show(kDrone, nullptr);
    notice->Show(kDrone, nullptr);
    // Both Shows add a model, and after a step just the newer one may be left on the rig.
    h.Step();
    EXPECT_EQ(ModelHolder()->childCount(), 1);
    root->SetActive(false);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(UnlockWeaponTest, MissingModelStillShowsTheNotice) {
    // Unregistered before the object is destroyed, so BattleReach is not left pointing at a dead
    // manager.
    BattleReach::Use(nullptr);
    engine::DestroyImmediate(holder);  // no battle, so no model list
    int calls = 0;
    notice->Show(kDrone, [&] { ++calls; });
    EXPECT_TRUE(root->activeSelf());
    // The rig does not depend on the battle, so it can still be asked for its children; there is
    // simply no model to copy.
    EXPECT_EQ(ModelHolder()->childCount(), 0);
    Press(root, "confirm");
    // Outlasts the fade-out. Confirm and callback must work as they do with a model.
    h.StepSeconds(0.3f);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(calls, 1);
}

}  // namespace

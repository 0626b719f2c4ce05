/*
 * Builds interface trees from JSON scene text and checks that the resulting components work
 * together, not merely that they hold the values. The types are registered in SetUp, before any
 * text is built. Build then creates the tree, connects the references written as paths and lets
 * the objects become active. The tests go on to read layout, click a button, copy a subtree and
 * pass in wrong values, which must end in a LoadError.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/TreeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

class UiTypesTest : public test::EngineTest {
  protected:
    void SetUp() override {
        RegisterUiTypes();
        // Half the canvas width the first test expects, so canvas units and pixels differ and a
        // missing scale would show in the corner positions.
        Screen::SetResolution(540, 960, true);
    }
    // The batch is declared first and therefore destroyed last, so activation waits until the
    // function is left. A LoadError raised while building or resolving passes through to the
    // caller.
    GameObject* Build(const char* json) {
        // As the scene loader does: activation once every reference is set.
        ActivationBatch batch;
        TreeBuilder b("test.json");
        GameObject* top = b.BuildTop(Json::parse(json), 0);
        // Has to follow the whole build, since a path may name an object created after the
        // component that uses it: the ScrollRect below points at its own child.
        b.ResolveReferences();
        return top;
    }
};

TEST_F(UiTypesTest, SceneDataBuildsAWorkingInterface) {
    GameObject* canvas = Build(R"({
      "name": "Canvas", "rect": {},
      "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0}],
      "children": [
        {"name": "tip", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                  "sizeDelta": [0, 100], "anchoredPosition": [0, -20]},
         "components": [{"type": "Text", "text": "<color=#ff0000>hi</color>", "fontSize": 30,
                         "font": "default",
                         "alignment": 4, "color": "#ffffff80", "raycastTarget": false}]},
        {"name": "bar", "rect": {"sizeDelta": [300, 30], "anchoredPosition": [0, 300]},
         "components": [{"type": "Image"}]},
        {"name": "close", "rect": {"sizeDelta": [200, 100]},
         "components": [{"type": "Image", "color": [1, 1, 1, 0]},
                        {"type": "Button", "interactable": true, "transition": 0,
                         "onClick": [{"target": "Canvas/tip", "method": "SetActive",
                                      "arg": false}]}]}
      ]})");
    ASSERT_NE(canvas, nullptr);
    h.Step();
    // With matchWidthOrHeight at 0 the width alone sets the scale: 540 pixels hold 1080 units, so
    // one unit is half a pixel.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->rect().width, 1080);
    GameObject* tip = canvas->transform()->Find("tip")->gameObject();
    auto* text = tip->GetComponent<Text>();
    // Enumerations are written as numbers in the data; 4 is the middle centre alignment.
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(text->font, Font::Default());
    // The last hex pair, 80, is 128 of 255, an alpha of about 0.502.
    EXPECT_NEAR(text->color.a, 128 / 255.0f, 1e-3f);
    // c[1] lies on the top edge and c[2] on the right edge. The tip is stretched between the side
    // anchors, so its right edge meets the screen's at 540.
    Vec3 c[4];
    tip->transformAs<RectTransform>()->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 960 - 10, 1e-3f);  // 20 canvas units below the top at half scale
    EXPECT_NEAR(c[2].x, 540, 1e-3f);

    GameObject* close = canvas->transform()->Find("close")->gameObject();
    // The button's image has alpha 0 but can still be clicked. The click runs the call described
    // in the data, SetActive(false) on the object found at "Canvas/tip".
    EXPECT_TRUE(EventSystem::current().Click(close));
    EXPECT_FALSE(tip->activeSelf());
}

TEST_F(UiTypesTest, FieldsWithRulesAndReferencesAreSetThroughTheirSetters) {
    GameObject* root = Build(R"({
      "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [
        {"name": "mask", "rect": {"sizeDelta": [100, 100]},
         "components": [{"type": "Image", "imageType": 3, "fillMethod": 4, "fillAmount": 2.5,
                         "fillOrigin": 2}]},
        {"name": "points", "rect": {}, "components": [{"type": "ToggleGroup"}],
         "children": [
           {"name": "1", "rect": {}, "components": [
              {"type": "Image"}, {"type": "Toggle", "isOn": false, "group": "Canvas/points"}]},
           {"name": "2", "rect": {}, "components": [
              {"type": "Image"}, {"type": "Toggle", "isOn": true, "group": "Canvas/points"}]}]},
        {"name": "Scroll View", "rect": {"sizeDelta": [200, 200]},
         "components": [{"type": "ScrollRect", "content": "Canvas/Scroll View/Content",
                         "vertical": false, "movementType": 2}],
         "children": [{"name": "Content", "rect": {"sizeDelta": [600, 200]}}]}
      ]})");
    ASSERT_NE(root, nullptr);
    auto* mask = root->transform()->Find("mask")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(mask->type, Image::Type::Filled);
    EXPECT_EQ(mask->fillMethod, Image::FillMethod::Radial360);
    // The data says 2.5; going through the setter limits it to a full 1.
    EXPECT_EQ(mask->fillAmount(), 1.0f);
    auto* group = root->transform()->Find("points")->gameObject()->GetComponent<ToggleGroup>();
    auto* two = root->transform()->Find("points/2")->gameObject()->GetComponent<Toggle>();
    EXPECT_EQ(two->group(), group);
    // Asks the group itself, which shows that the toggle really joined and did not just store a
    // pointer. Toggle 1 was loaded as off, so only toggle 2 is listed.
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{two}));
    auto* scroll = root->transform()->Find("Scroll View")->gameObject()->GetComponent<ScrollRect>();
    EXPECT_EQ(
        scroll->content.get(),
        root->transform()->Find("Scroll View/Content")->gameObject()->transformAs<RectTransform>());
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);

    // A copy's references point into the copy.
    GameObject* copy =
        Instantiate(root->transform()->Find("Scroll View")->gameObject(), root->transform());
    auto* copied = copy->GetComponent<ScrollRect>();
    EXPECT_EQ(copied->content.get(), copy->transform()->Find("Content"));
}

TEST_F(UiTypesTest, BadFieldValuesAreLoadErrors) {
    // A pivot needs numbers, so a word in its place is refused.
    EXPECT_THROW(Build(R"({"name": "c", "rect": {"pivot": "middle"}})"), LoadError);
    // The target exists, so the unknown method is the only mistake; it is reported at load instead
    // of at the first click.
    EXPECT_THROW(Build(R"({"name": "c", "rect": {}, "components": [
        {"type": "Button", "onClick": [{"target": "c", "method": "NoSuchMethod"}]}]})"),
                 LoadError);
}

}  // namespace

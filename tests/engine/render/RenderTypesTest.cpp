/*
 * Checks that render components can be made from their registered names and filled from JSON
 * values, and that the scene-wide render settings are read, rejected and reset. The fixture
 * registers the render types on top of a temporary assets folder; Apply finds the component's type
 * and hands each JSON key to the reader registered for that field. The tests then inspect the
 * component's members. Asset files are written before Apply is called, since a missing clip
 * already fails while its field is being read.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

class RenderTypesTest : public test::TempAssetsTest {
  protected:
    void SetUp() override {
        TempAssetsTest::SetUp();
        RegisterRenderTypes();
    }
    // Sets fields by name as a scene file does.
    void Apply(Component& c, const Json& fields) {
        // An ASSERT in here returns from Apply alone; the calling test records the failure and
        // carries on.
        const TypeInfo* info = TypeRegistry::Find(c.TypeName());
        ASSERT_TRUE(info) << c.TypeName();
        FieldContext ctx;
        ctx.file = "scene.json";
        ctx.component = c.TypeName();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* f = info->FindField(it.key());
            ASSERT_TRUE(f) << it.key();
            // The context goes along with the read so that a LoadError can name the component and
            // field, so the field has to be updated before each read.
            ctx.field = it.key();
            f->read(c, it.value(), ctx);
        }
    }
};

TEST_F(RenderTypesTest, EveryComponentIsMadeByName) {
    for (const char* name : {"MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "Camera", "Light",
                             "ParticleSystem", "LineRenderer", "TrailRenderer", "Animator"}) {
        const TypeInfo* info = TypeRegistry::Find(name);
        ASSERT_TRUE(info) << name;
        ASSERT_TRUE(info->create) << name;
        EXPECT_STREQ(info->create()->TypeName(), name);
    }
}

TEST_F(RenderTypesTest, CameraLightAndRendererSettingsFromSceneValues) {
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    Apply(*cam, Json::parse(R"({"fieldOfView": 40, "clearFlags": "SolidColor",
        "backgroundColor": "#102030", "rect": [0, 0.5, 1, 0.5], "cullingMask": 32,
        "targetTexture": "rendertexture/preview/256x128"})"));
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, Color::FromHex(0x102030));
    EXPECT_EQ(cam->rect, (Rect{0, 0.5f, 1, 0.5f}));
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width, 256);
    // An enum field takes a number as well as a name. 3 gives Depth, the third name in the list of
    // choices that the bad-values test expects, so the numbers are not zero-based positions.
    Apply(*cam, Json::parse(R"({"clearFlags": 3})"));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);

    auto* light = go->AddComponent<Light>();
    Apply(*light, Json::parse(R"({"type": "Point", "intensity": 2, "shadows": "Soft"})"));
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_EQ(light->shadows, LightShadows::Soft);

    Write("materials/a.json", R"({"color": "#FF0000"})");
    Write("materials/b.json", R"({"color": "#00FF00"})");
    auto* r = go->AddComponent<MeshRenderer>();
    // Paths are relative to the assets folder and leave out .json. List order is slot order, so
    // slot 1 holds b.json with #00FF00.
    Apply(*r,
          Json::parse(R"({"materials": ["materials/a", "materials/b"], "castShadows": false})"));
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[1]->color, Color::Green());
    EXPECT_FALSE(r->castShadows);
}

TEST_F(RenderTypesTest, ParticleRangesBurstsCurvesAndEnums) {
    GameObject* go = GameObject::Create("fx", nullptr, false);
    auto* ps = go->AddComponent<ParticleSystem>();
    Apply(*ps, Json::parse(R"({"startSize": [0.5, 1.5], "startSpeed": 3, "shape": "Sphere",
        "startColor": ["#FF0000", "#FFFF00"], "bursts": [{"time": 0.1, "count": [5, 8], "cycles": 2}],
        "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"], "sizeOverLifetime": [[0, 1], [0.5, 2], [1, 0]],
        "simulationSpace": "World", "stopAction": "Destroy"})"));
    EXPECT_EQ(ps->startSize.min, 0.5f);
    EXPECT_EQ(ps->startSize.max, 1.5f);
    EXPECT_EQ(ps->startSpeed.min, 3.0f);
    EXPECT_EQ(ps->shape, ParticleShape::Sphere);
    EXPECT_EQ(ps->startColor.b, Color(1, 1, 0));
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count.max, 8);
    EXPECT_EQ(ps->bursts[0].cycles, 2);
    // Supplying the gradient is enough to switch it on; the JSON has no separate flag. Its alpha
    // runs from FF to 00, so halfway through it is 0.5.
    EXPECT_TRUE(ps->colorOverLifetimeEnabled);
    EXPECT_NEAR(ps->colorOverLifetime.EvaluateColor(0.5f).a, 0.5f, 1e-5f);
    // 0.25 lies midway between the keys [0, 1] and [0.5, 2], so the value is midway between 1 and
    // 2.
    EXPECT_NEAR(ps->sizeOverLifetime.EvaluateFloat(0.25f), 1.5f, 1e-5f);
    EXPECT_EQ(ps->simulationSpace, ParticleSpace::World);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
}

TEST_F(RenderTypesTest, BadValuesFailWithTheFieldAndTheChoices) {
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    try {
        Apply(*cam, Json::parse(R"({"clearFlags": "Sky"})"));
        FAIL() << "no error";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("field \"clearFlags\" of Camera"), std::string::npos) << what;
        EXPECT_NE(what.find("\"Skybox\", \"SolidColor\", \"Depth\", \"Nothing\""),
                  std::string::npos)
            << what;
    }
    auto* anim = go->AddComponent<Animator>();
    // The fresh folder holds no such file, and the error comes from reading the field, not from a
    // later use of the clip.
    EXPECT_THROW(Apply(*anim, Json::parse(R"({"clips": ["animations/none"]})")), LoadError);
}

TEST_F(RenderTypesTest, AnimatorClipsFromFilesBecomeStates) {
    Write(
        "animations/spin.json",
        R"({"loop": true, "tracks": [{"property": "localEulerAngles.y", "keys": [[0, 0], [1, 360]]}]})");
    Write("animations/pop.json", R"({"name": "popped", "length": 0.5})");
    GameObject* go = GameObject::Create("icon", nullptr, false);
    auto* a = go->AddComponent<Animator>();
    Apply(*a, Json::parse(R"({"clips": ["animations/spin", "pop"], "speed": 2})"));
    go->SetActive(true);
    EXPECT_TRUE(a->HasState(0, "spin"));
    // A state takes the name given inside the clip file if there is one (popped), otherwise the
    // file's own name (spin). The bare path "pop" is found under animations/.
    EXPECT_TRUE(a->HasState(0, "popped"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("spin"));
    h.Step(15);  // a quarter second at double speed: half a turn
    // The clip time is now 0.5, where the keys give 180 degrees about Y, so forward has swung from
    // (0, 0, 1) to (0, 0, -1). The tolerance absorbs rounding.
    EXPECT_LT(glm::length(go->transform()->forward() - Vec3(0, 0, -1)), 1e-3f);
}

TEST_F(RenderTypesTest, RenderSettingsReadFromASceneAndResetWithTheEngine) {
    FieldContext ctx;
    ctx.file = "game.json";
    RenderSettings::Read(Json::parse(R"({"ambientLight": "#808080", "fog": true,
        "fogMode": "Linear", "fogStartDistance": 10, "fogEndDistance": 30})"),
                         ctx);
    EXPECT_EQ(RenderSettings::ambientLight(), Color::FromHex(0x808080));
    // The factor is the amount of fog, not of visibility: 0 up to the start distance, 1 past the
    // end. Between them it is linear, so at 20 it is (20 - 10) / (30 - 10) = 0.5.
    EXPECT_EQ(RenderSettings::FogFactor(5), 0.0f);
    EXPECT_NEAR(RenderSettings::FogFactor(20), 0.5f, 1e-6f);
    EXPECT_EQ(RenderSettings::FogFactor(40), 1.0f);
    EXPECT_THROW(RenderSettings::Read(Json::parse(R"({"fogMode": "Thick"})"), ctx), LoadError);
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear) << "a failed read changes nothing";
    ResetAll();
    EXPECT_FALSE(RenderSettings::fog());
    // With the settings read above, a distance of 100 would give 1; after the reset fog is off and
    // the factor is 0.
    EXPECT_EQ(RenderSettings::FogFactor(100), 0.0f);
}

}  // namespace

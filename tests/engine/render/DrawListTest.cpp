/*
 * Builds small scenes and checks the ordered list of draw items that a camera gets from them. The
 * fixture supplies the camera and two shared materials, one opaque and one blended, and each test
 * places its objects before calling DrawList::Build. Effects need simulated frames first, so those
 * tests step the harness and then inspect the geometry that the items point to. Results are judged
 * by object names, pointers and triangles, with no pixels compared.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class DrawListTest : public test::EngineTest {
  protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        camera = go->AddComponent<Camera>();
        opaque = std::make_shared<Material>("opaque");
        glass = std::make_shared<Material>("glass");
        // The blend mode is changed on the shared material itself, so whatever is given this
        // pointer later counts as transparent.
        SetBlendMode(*glass, BlendMode::Fade);
    }
    // Objects differ only in z, layer and material, and all share one box mesh. The renderer is
    // returned so that a test can switch it, or its object, off.
    MeshRenderer* Put(const char* name, float z, std::shared_ptr<Material> m, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->setLayer(layer);
        go->transform()->setPosition(Vec3(0, 0, z));
        go->AddComponent<MeshFilter>()->sharedMesh = box;
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(m));
        return r;
    }
    // Particle items carry no renderer, so they get a fixed name instead of a null dereference.
    std::vector<std::string> Names(const DrawList& l) {
        std::vector<std::string> out;
        for (const DrawItem& d : l.items)
            out.push_back(d.renderer ? d.renderer->gameObject()->name() : "particles");
        return out;
    }

    Camera* camera = nullptr;
    MeshPtr box = primitives::Box();
    std::shared_ptr<Material> opaque, glass;
};

TEST_F(DrawListTest, OpaqueFrontToBackThenTransparentBackToFrontAndOnlyWhatTheCameraSees) {
    // Each pair is created in the reverse of its expected order, so a list left in creation order
    // fails.
    Put("farWall", 10, opaque);
    Put("nearWall", 5, opaque);
    Put("nearGlass", 3, glass);
    Put("farGlass", 8, glass);
    // The three objects that must not appear sit at z 4, nearer than both walls, so an opaque one
    // that slipped through would head the list.
    Put("hiddenLayer", 4, opaque, 5);
    Put("inactive", 4, opaque)->gameObject()->SetActive(false);
    Put("disabled", 4, opaque)->SetEnabled(false);
    // Clears bit 5 alone, which hides layer 5 and leaves the default layer 0 visible.
    camera->cullingMask = ~(1 << 5);
    const DrawList list = DrawList::Build(*camera);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"nearWall", "farWall", "farGlass", "nearGlass"}));
    EXPECT_EQ(list.items[0].blend.queue, kQueueGeometry);
    EXPECT_EQ(list.items[3].blend.queue, kQueueTransparent);
    // The fourth column of a glm matrix holds the translation, here the near wall's position.
    EXPECT_EQ(list.items[0].model[3], Vec4(0, 0, 5, 1));
    EXPECT_EQ(list.view, camera->worldToCameraMatrix());
    // All bits set brings back the layer 5 box, giving 4 + 1 items; the inactive and disabled ones
    // stay out.
    camera->cullingMask = -1;
    EXPECT_EQ(DrawList::Build(*camera).items.size(), 5u);
}

TEST_F(DrawListTest, ExtraMaterialsDrawTheLastSubmeshAgain) {
    auto* r = Put("twoMaterials", 5, opaque);
    // The box has one submesh, so the second material has none of its own and reuses index 0.
    r->setSharedMaterials({opaque, glass});
    const DrawList list = DrawList::Build(*camera);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].material, opaque.get());
    EXPECT_EQ(list.items[1].material, glass.get());
    EXPECT_EQ(list.items[1].submesh, 0);
}

TEST_F(DrawListTest, ParticlesLinesAndTrailsBecomeGeometryFacingTheCamera) {
    // Moved back so that the effects around z 0 lie in front of the camera.
    camera->transform()->setPosition(Vec3(0, 0, -10));
    GameObject* fx = GameObject::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With no steady rate, the burst at time 0 is the sole source, and one step yields exactly
    // four particles.
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, IntRange(4), 1, 0.01f}};
    ps->startSpeed = FloatRange(0);
    ps->material = glass;
    h.Step();
    ASSERT_EQ(ps->particleCount(), 4);

    GameObject* beam = GameObject::Create("beam");
    auto* line = beam->AddComponent<LineRenderer>();
    line->positions = {Vec3(-2, 0, 0), Vec3(0, 1, 0), Vec3(2, 0, 0)};
    line->startWidth = 0.2f;
    line->endWidth = 0.1f;
    line->startColor = Color::Red();
    line->setSharedMaterial(opaque);

    GameObject* bullet = GameObject::Create("bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    // The bullet moves a whole unit per step, far above this distance, so each new position adds a
    // point.
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 5; ++i) {
        bullet->transform()->setPosition(Vec3(0, 0, static_cast<float>(i)));
        h.Step();
    }
    EXPECT_GE(trail->positionCount(), 5);

    const DrawList list = DrawList::Build(*camera);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.dynamicMeshes.size(), 3u);
    for (const DrawItem& d : list.items) {
        const Mesh& m = *d.mesh;
        EXPECT_EQ(m.Validate(), "");
        ASSERT_GT(m.triangleCount(), 0);
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                       c = m.vertices[m.triangles[t + 2]];
            // The cross product of two edges points out of the front side. Zero is accepted
            // because the bullet travels along the view axis, where a ribbon can be edge-on or
            // have no area.
            const Vec3 toCamera = list.cameraPosition - (a + b + c) / 3.0f;
            EXPECT_GE(glm::dot(glm::cross(b - a, c - a), toCamera), 0) << "faces the camera";
        }
    }
    // Effects are looked up by their renderer, since the sort decides their index.
    const Mesh* particles = nullptr;
    for (const DrawItem& d : list.items)
        if (!d.renderer) particles = d.mesh;
    ASSERT_TRUE(particles);
    // One quad of two triangles per particle.
    EXPECT_EQ(particles->triangleCount(), 4 * 2);
    const Mesh* ribbon = list.items[0].renderer == line ? list.items[0].mesh : nullptr;
    for (const DrawItem& d : list.items)
        if (d.renderer == line) ribbon = d.mesh;
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->colors.front(), Color::Red());
    // The first two vertices are the two sides of the ribbon at its start, so their distance is
    // startWidth.
    EXPECT_NEAR(glm::length(ribbon->vertices[0] - ribbon->vertices[1]), 0.2f, 1e-5f);
}

TEST_F(DrawListTest, TrailsDropOldPointsAndKeepTheHeadOnTheObject) {
    GameObject* bullet = GameObject::Create("bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.01f;
    // Thirty frames are half a second, five times the trail's lifetime, so early points must have
    // expired.
    for (int i = 0; i < 30; ++i) {
        bullet->transform()->setPosition(Vec3(0, 0, 0.1f * static_cast<float>(i)));
        h.Step();
    }
    // About 0.1 s of points at 60 frames a second, the newest on the bullet.
    EXPECT_LE(trail->positionCount(), 8);
    EXPECT_GE(trail->positionCount(), 6);
    EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), bullet->transform()->position());
    trail->emitting = false;
    // Twelve frames are 0.2 s, twice the lifetime, enough for the last point to go once no new
    // ones arrive.
    h.Step(12);
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace

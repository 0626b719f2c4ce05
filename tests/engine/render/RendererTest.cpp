/*
 * Checks when renderers and mesh filters share an asset and when they hold a copy of their own,
 * and how bounds follow the transform. Asking for material(), materials() or mesh() puts a private
 * copy in place of the shared asset, and later calls return that same copy. The tests edit the
 * copy and then look at the original to prove that the two are separate.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class RendererTest : public test::EngineTest {
  protected:
    MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<MeshFilter>()->sharedMesh = primitives::Box();
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(m));
        return r;
    }
    // The test framework builds a new fixture for each test, so recolouring this material in one
    // test does not reach the next.
    std::shared_ptr<Material> shared = std::make_shared<Material>("tower");
};

TEST_F(RendererTest, MaterialIsTheRenderersOwnCopyAndTheSharedOneStaysAsItWas) {
    shared->color = Color::Red();
    MeshRenderer* a = MakeRenderer("a", shared);
    MeshRenderer* b = MakeRenderer("b", shared);

    std::shared_ptr<Material> own = a->material();
    ASSERT_TRUE(own);
    own->color = Color::Green();
    EXPECT_NE(own, shared);
    EXPECT_EQ(shared->color, Color::Red());
    EXPECT_EQ(a->material(), own) << "a second call hands out the same copy";
    // The private copy has taken over the slot, so the shared getter now returns it too.
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Assigning again shares until the renderer asks for its own copy once more.
    a->setSharedMaterial(shared);
    EXPECT_FALSE(a->isInstanced(0));
    EXPECT_EQ(a->sharedMaterial(), shared);
    a->material()->color = Color::Black();
    EXPECT_EQ(shared->color, Color::Red());
}

TEST_F(RendererTest, ACopyOfTheObjectSharesTheOriginalsMaterialUntilItAsksForItsOwn) {
    MeshRenderer* a = MakeRenderer("a", shared);
    std::shared_ptr<Material> own = a->material();
    own->color = Color::Green();

    auto* copy = Instantiate(a);
    ASSERT_TRUE(copy);
    // The copied renderer must treat this material as shared, although the original holds it as a
    // private copy. Otherwise copy->material() would hand out the same object and painting it
    // black would recolour the original.
    EXPECT_EQ(copy->sharedMaterial(), own);
    std::shared_ptr<Material> copyOwn = copy->material();
    EXPECT_NE(copyOwn, own);
    copyOwn->color = Color::Black();
    EXPECT_EQ(own->color, Color::Green());
}

TEST_F(RendererTest, MaterialsCopiesEverySlotOnceAndAnEmptyRendererHasNone) {
    auto second = std::make_shared<Material>("glass");
    MeshRenderer* r = MakeRenderer("r", shared);
    r->setSharedMaterials({shared, second, nullptr});
    auto mats = r->materials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_NE(mats[0], shared);
    EXPECT_NE(mats[1], second);
    // An empty slot stays empty but keeps its place, so indices still match those of the shared
    // list.
    EXPECT_EQ(mats[2], nullptr);
    EXPECT_EQ(r->materials(), mats);
    EXPECT_EQ(mats[1]->name, "glass (Instance)");

    MeshRenderer* bare = MakeRenderer("bare", nullptr);
    bare->setSharedMaterials({});
    // With no slots at all there is nothing to copy, and the result is null.
    EXPECT_EQ(bare->material(), nullptr);
    EXPECT_TRUE(bare->materials().empty());
}

TEST_F(RendererTest, MeshCopiesTheSharedMeshBeforeItIsEdited) {
    MeshPtr box = primitives::Box();
    GameObject* go = GameObject::Create("m");
    auto* f = go->AddComponent<MeshFilter>();
    f->setMesh(box);
    MeshPtr own = f->mesh();
    own->vertices[0] = Vec3(9, 9, 9);
    EXPECT_NE(box->vertices[0], Vec3(9, 9, 9));
    EXPECT_EQ(f->mesh(), own);
    EXPECT_EQ(f->sharedMesh, own);
}

TEST_F(RendererTest, BoundsFollowTheObjectInTheWorld) {
    MeshRenderer* r = MakeRenderer("r", shared);
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setLocalPosition(Vec3(10, 0, 0));
    // The parent is set before the local values, so whatever SetParent does to them is overwritten
    // below.
    r->transform()->SetParent(parent->transform());
    r->transform()->setLocalPosition(Vec3(0, 2, 0));
    r->transform()->setLocalScale(Vec3(2, 1, 1));
    r->transform()->setLocalEulerAngles(Vec3(0, 90, 0));
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-5f);
    EXPECT_NEAR(b.center.y, 2, 1e-5f);
    // Turned a quarter about Y, the box's long side lies along Z.
    EXPECT_NEAR(b.size().x, 1, 1e-5f);
    // The box is 1 on a side. Scaling makes it 2 x 1 x 1, and the quarter turn swaps X and Z,
    // giving 1 x 1 x 2. The centre is the parent's (10, 0, 0) plus the local (0, 2, 0).
    EXPECT_NEAR(b.size().z, 2, 1e-5f);

    GameObject* skinned = GameObject::Create("skinned");
    auto* s = skinned->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(s->renderMesh(), nullptr);
    s->sharedMesh = primitives::Sphere(0);
    EXPECT_EQ(s->renderMesh(), s->sharedMesh.get());
}

}  // namespace

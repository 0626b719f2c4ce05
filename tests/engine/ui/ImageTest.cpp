/*
 * Checks the geometry that Image and RawImage produce by filling a UiMesh and measuring its area,
 * extent and texture coordinates. The fixture's image is 200 x 100 around its own centre, so its
 * vertices run from -100 to 100 across and -50 to 50 up, with a full area of 20000. Fill, slicing
 * and aspect settings are changed on the image directly, and a mesh is built afterwards to see
 * their effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/RawImage.h"

using namespace engine;
using engine::test::UiTest;

namespace {

class ImageTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        image = ImageBox("img", root(), {0, 0}, {200, 100});
    }
    // Builds a fresh mesh on each call, so geometry from earlier settings cannot add to the sum.
    float Area() const {
        UiMesh m;
        image->PopulateMesh(m);
        return m.Area();
    }
    Image* image = nullptr;
};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne) {
    image->setFillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->setFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // Comparisons with NaN are false, so a clamp made only of comparisons could let it through. It
    // has to end up as 0.
    image->setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image->fillAmount(), 0.0f);
    image->setFillAmount(0.25f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
}

TEST_F(ImageTest, HorizontalFillCoversItsShareFromTheOrigin) {
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->setFillAmount(0.3f);
    UiMesh m;
    image->PopulateMesh(m);
    EXPECT_NEAR(m.Area(), 0.3f * 200 * 100, 1e-2f);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : m.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_NEAR(minX, -100, 1e-3f);
    // 0.3 of the width is 60, so the filled part runs from -100 to -40.
    EXPECT_NEAR(maxX, -100 + 60, 1e-3f);
    image->fillOrigin = 1;  // from the right
    // Drops the vertices of the left-hand fill, which start at -100 and would fail the check for x
    // of at least 40.
    m.Clear();
    image->PopulateMesh(m);
    for (const auto& v : m.vertices)
        EXPECT_GE(v.position.x, 100 - 60 - 1e-3f);
    image->setFillAmount(0);
    EXPECT_EQ(Area(), 0.0f);
}

struct RadialCase {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float fill;
    float wantShare;  // of the whole rectangle
    Vec2 inside;      // a point (unit square) that must be covered
    Vec2 outside;     // and one that must not
};

class RadialFill : public ImageTest, public ::testing::WithParamInterface<RadialCase> {};

// Tells whether any triangle contains p, by checking on which side of each edge it lies. Mixed
// signs mean outside. Either winding works, and a point exactly on an edge counts as covered.
bool Covers(const UiMesh& m, Vec2 p) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        const float d1 = (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
        const float d2 = (p.x - c.x) * (b.y - c.y) - (b.x - c.x) * (p.y - c.y);
        const float d3 = (p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST_P(RadialFill, CoversTheSweptPie) {
    const RadialCase& c = GetParam();
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->setFillAmount(c.fill);
    UiMesh m;
    image->PopulateMesh(m);
    EXPECT_NEAR(m.Area(), c.wantShare * 200 * 100, 1.0f);
    // Maps the unit square onto the image, so (0.2, 0.2) becomes (-60, -30).
    auto local = [](Vec2 t) { return Vec2(-100 + t.x * 200, -50 + t.y * 100); };
    EXPECT_TRUE(Covers(m, local(c.inside)));
    EXPECT_FALSE(Covers(m, local(c.outside)));
}

using M = Image::FillMethod;
// The sweep is measured in the unit square and then stretched: half of a Radial90 covers half the
// rectangle, where a true 45 degree cut of 200 x 100 would cover only a quarter. Origin 2 of
// Radial360 starts at the top, so half a clockwise turn covers the right side. The full fill
// leaves no free point inside, so its outside point lies beyond the rectangle.
INSTANTIATE_TEST_SUITE_P(
    Table, RadialFill,
    ::testing::Values(
        // From the bottom, clockwise: a quarter is the lower-left quadrant.
        RadialCase{M::Radial360, 0, true, 0.25f, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        RadialCase{M::Radial360, 0, false, 0.25f, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        RadialCase{M::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        RadialCase{M::Radial360, 0, true, 1.0f, 1.0f, {0.9f, 0.1f}, {2.0f, 2.0f}},
        // A quarter circle from the lower-left corner: half of it covers the upper-left half.
        RadialCase{M::Radial90, 0, true, 0.5f, 0.5f, {0.1f, 0.8f}, {0.8f, 0.1f}},
        RadialCase{M::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}}));

TEST_F(ImageTest, SlicedKeepsBordersAndStretchesTheMiddle) {
    auto tex = std::make_shared<Texture2D>();
    tex->width = 64;
    tex->height = 64;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 64, 64};
    sprite->border = {10, 10, 10, 10};
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    UiMesh m;
    image->PopulateMesh(m);
    // Nine quads of two triangles each.
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(m.Area(), 200 * 100, 1e-2f);
    // The left border ends at x = -100 + 10 = -90 and must still show texel 10 of 64 there, which
    // proves that the border was not stretched.
    bool cornerUv = false;
    for (const auto& v : m.vertices)
        if (std::fabs(v.position.x - (-90)) < 1e-3f && std::fabs(v.uv.x - 10.0f / 64) < 1e-5f)
            cornerUv = true;
    EXPECT_TRUE(cornerUv);
    image->fillCenter = false;
    // Without the centre of 180 x 80, 20000 - 14400 = 5600 remains.
    EXPECT_NEAR(Area(), 200 * 100 - 180 * 80, 1e-2f);
    // The left and right borders together, 10 + 10.
    EXPECT_FLOAT_EQ(image->minWidth(), 20);
}

TEST_F(ImageTest, NativeSizeAndPreserveAspect) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 50, 50};
    image->sprite = sprite;
    image->preserveAspect = true;
    // A square sprite in a 200 x 100 box is limited by the height, so it is drawn at 100 x 100.
    EXPECT_NEAR(Area(), 100 * 100, 1e-2f);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().width, 50);

    RawImage* raw = Box("raw", root(), {0, 0}, {10, 10})->gameObject()->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture2D>();
    raw->texture->width = 320;
    raw->texture->height = 200;
    // Shows the left half of the texture, so the native width is 320 * 0.5 = 160 while the height
    // stays 200.
    raw->uvRect = {0, 0, 0.5f, 1};
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), Vec2(160, 200));
    UiMesh m;
    raw->PopulateMesh(m);
    EXPECT_NEAR(m.vertices[2].uv.x, 0.5f, 1e-6f);
}

}  // namespace

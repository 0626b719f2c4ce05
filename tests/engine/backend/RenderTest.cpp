// The window draws what the engine holds: checked by colour counts in regions of the picture.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialBlend.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GUI.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

using namespace engine;
using engine::test::Picture;
using engine::test::WindowTest;

namespace {

// Both ends are included: with the default tolerance, 128 accepts 104 to 152.
bool Near(int v, int want, int tol = 24) { return v >= want - tol && v <= want + tol; }
// Makes the colour test that Picture::Share applies to each pixel. The wanted values are captured
// by copy, so the result can outlive this call.
auto Rgb(int r, int g, int b, int tol = 24) {
    return [=](int pr, int pg, int pb) {
        return Near(pr, r, tol) && Near(pg, g, tol) && Near(pb, b, tol);
    };
}
// All three channels must be high, so pure red, green, blue and yellow do not count and white text
// can be picked out among them.
bool Bright(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

// Pixels are stored row by row from the top, four bytes each in the order red, green, blue, alpha.
// Components must lie within 0 to 1, as the conversion to a byte does not limit them.
std::shared_ptr<Texture2D> TwoBands(const Color& top, const Color& bottom) {
    auto t = std::make_shared<Texture2D>();
    t->width = 16;
    t->height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Color& c = y < 8 ? top : bottom;  // rows from the top
            for (float v : {c.r, c.g, c.b, c.a})
                t->rgba.push_back(static_cast<uint8_t>(v * 255));
        }
    return t;
}

}  // namespace

TEST_F(WindowTest, LitBoxImageAndTextLandWhereTheEnginePutsThem) {
    AddCameraAndSun(Color(0, 0, 0.5f, 1));
    AddBox({0, 0, 0}, Vec3(1.5f), Color::Red());
    RectTransform* canvas = AddCanvas();
    Element("Green", canvas, {10, 10}, {40, 30})->gameObject()->AddComponent<Image>()->color =
        Color::Green();
    auto* text = Element("Title", canvas, {0, 260}, {180, 50})->gameObject()->AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 36;
    text->color = Color::White();

    const Picture p = Draw();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    // The face towards the camera is lit head-on: full red, so the front faces were kept.
    EXPECT_GT(p.Share(80, 150, 20, 20, Rgb(255, 0, 0, 30)), 0.95);
    // Background around it.
    EXPECT_GT(p.Share(150, 100, 20, 20, Rgb(0, 0, 128)), 0.95);
    // The region is two pixels inside the image on each side, so its edges do not count. Regions
    // are measured from the picture's bottom-left corner, as the canvas positions are.
    EXPECT_GT(p.Share(12, 12, 36, 26, Rgb(0, 255, 0)), 0.95);
    // Glyphs cover part of the title's box, and nothing white is drawn outside it.
    const double text_ = p.Share(0, 260, 180, 50, Bright);
    EXPECT_GT(text_, 0.03);
    // The upper bound fails when glyphs come out as solid blocks instead of letter shapes.
    EXPECT_LT(text_, 0.6);
    // Stops ten pixels below the title's box, which begins at 260.
    EXPECT_EQ(p.Share(0, 0, 180, 250, Bright), 0.0);
}

TEST_F(WindowTest, SpriteRectanglesAreMeasuredFromTheTexturesBottomLeft) {
    const auto tex = TwoBands(Color::Red(), Color::Green());
    RectTransform* canvas = AddCanvas();
    // Sprite rectangles count y upwards while the texture's rows are stored from the top. The
    // first rectangle, y 0 to 8, therefore covers the rows stored last, which are green.
    const Rect halves[2] = {{0, 0, 16, 8}, {0, 8, 16, 8}};
    for (int i = 0; i < 2; ++i) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = tex;
        sprite->rect = halves[i];
        // The two images stand side by side at x 20 and x 100.
        Element("Half", canvas, {20.0f + 80 * i, 100}, {60, 60})
            ->gameObject()
            ->AddComponent<Image>()
            ->sprite = sprite;
    }
    const Picture p = Draw();
    // Away from the seam, where filtering blends in the other half.
    EXPECT_GT(p.Share(35, 110, 30, 30, Rgb(0, 255, 0)), 0.95);   // lower half: green
    EXPECT_GT(p.Share(115, 110, 30, 30, Rgb(255, 0, 0)), 0.95);  // upper half: red
}

TEST_F(WindowTest, WholeTexturesShowTheirTopRowAtTheTop) {
    RectTransform* canvas = AddCanvas();
    Element("Raw", canvas, {40, 100}, {100, 100})->gameObject()->AddComponent<RawImage>()->texture =
        TwoBands(Color::Red(), Color(0, 0, 1, 1));
    const Picture p = Draw();
    // The image covers y 100 to 200, so the bands meet at 150. Both regions keep ten pixels away
    // from that line and from the outer edges.
    EXPECT_GT(p.Share(50, 160, 80, 30, Rgb(255, 0, 0)), 0.95);
    EXPECT_GT(p.Share(50, 110, 80, 30, Rgb(0, 0, 255)), 0.95);
}

struct BlendCase {
    BlendMode mode;
    float alpha;
    int wantRed, wantBlue;  // a red box over a blue background
};

std::string BlendCaseName(const ::testing::TestParamInfo<BlendCase>& info) {
    // Indexed by the enum's value, so the order must match the declaration of BlendMode. Mode and
    // alpha together make the name unique: Fade at 0.5 becomes "FadeAlpha50".
    static const char* kNames[] = {"Opaque", "Cutout", "Fade", "Transparent"};
    return std::string(kNames[static_cast<int>(info.param.mode)]) + "Alpha" +
           std::to_string(static_cast<int>(info.param.alpha * 100));
}

class BlendModes : public WindowTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModes, BoxBlendsWithWhatIsBehindIt) {
    const BlendCase c = GetParam();
    AddCameraAndSun(Color(0, 0, 1, 1));
    std::shared_ptr<Material> mat;
    AddBox({0, 0, 0}, Vec3(1.5f), Color(1, 0, 0, c.alpha), &mat);
    // The box and this test share the material, so a mode set after the box was made still applies
    // to the picture.
    SetBlendMode(*mat, c.mode);
    const Picture p = Draw();
    // Fade at alpha 0.5 mixes half of the red with half of the blue, about 128 each. Opaque
    // ignores the same alpha and keeps 255 red with no blue.
    EXPECT_GT(p.Share(80, 150, 20, 20, Rgb(c.wantRed, 0, c.wantBlue, 30)), 0.95)
        << "centre pixel " << int(p.At(90, 160)[0]) << "," << int(p.At(90, 160)[1]) << ","
        << int(p.At(90, 160)[2]);
}

// The two Cutout cases lie on either side of the threshold and must give all or nothing, without
// any mixing.
INSTANTIATE_TEST_SUITE_P(Modes, BlendModes,
                         ::testing::Values(BlendCase{BlendMode::Opaque, 0.5f, 255, 0},
                                           BlendCase{BlendMode::Fade, 0.5f, 128, 128},
                                           BlendCase{BlendMode::Fade, 0.0f, 0, 255},
                                           // Cut out below the threshold: nothing drawn.
                                           BlendCase{BlendMode::Cutout, 0.2f, 0, 255},
                                           BlendCase{BlendMode::Cutout, 0.9f, 255, 0}),
                         BlendCaseName);

TEST_F(WindowTest, CanvasGroupsFadeAndMasksClip) {
    RectTransform* canvas = AddCanvas();
    RectTransform* faded = Element("Faded", canvas, {10, 10}, {60, 60});
    // The alpha is set on the parent and must reach the child: white at half strength over black
    // gives about 128.
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Element("Img", faded, {0, 0}, {60, 60})->gameObject()->AddComponent<Image>()->color =
        Color::White();
    RectTransform* mask = Element("Mask", canvas, {100, 100}, {40, 40});
    mask->gameObject()->AddComponent<RectMask2D>();
    // The position is relative to the mask at 100, so the child covers 80 to 160 in both
    // directions while the mask shows only 100 to 140.
    Element("Big", mask, {-20, -20}, {80, 80})->gameObject()->AddComponent<Image>()->color =
        Color::Green();

    const Picture p = Draw();
    EXPECT_GT(p.Share(15, 15, 50, 50, Rgb(128, 128, 128)), 0.95);
    EXPECT_GT(p.Share(102, 102, 36, 36, Rgb(0, 255, 0)), 0.95);
    // The child reaches 20 pixels past the mask on every side; none of it shows.
    EXPECT_EQ(p.Share(82, 82, 16, 76, Rgb(0, 255, 0)), 0.0);
    // These strips lie inside the child but to the left and right of the mask. Without clipping
    // they would be green.
    EXPECT_EQ(p.Share(142, 82, 16, 76, Rgb(0, 255, 0)), 0.0);
}

TEST_F(WindowTest, PreviewCameraDrawsIntoTheTextureARawImageShows) {
    AddCameraAndSun(Color(0, 0, 0, 1));
    auto target = std::make_shared<RenderTexture>(64, 64);
    GameObject* previewGo = GameObject::Create("Preview");
    // Stands far to the side of the main camera; its yellow background is all the test needs to
    // recognise its picture.
    previewGo->transform()->setPosition({100, 0, -5});
    Camera* preview = previewGo->AddComponent<Camera>();
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = Color(1, 1, 0, 1);
    preview->targetTexture = target;
    preview->depth = 5;  // would draw last on screen; with a target it must not reach the screen
    RectTransform* canvas = AddCanvas();
    Element("Shown", canvas, {40, 40}, {100, 100})
        ->gameObject()
        ->AddComponent<RawImage>()
        ->texture = target;

    // One Draw has to be enough, so the preview must be rendered into the target before the canvas
    // shows it.
    const Picture p = Draw();
    EXPECT_EQ(target->renderedFrames, 1u);
    EXPECT_GT(p.Share(45, 45, 90, 90, Rgb(255, 255, 0)), 0.95);
    // The screen outside the image keeps the main camera's black; had the preview drawn there, it
    // would be yellow.
    EXPECT_GT(p.Share(0, 200, 180, 100, Rgb(0, 0, 0)), 0.95);
}

TEST_F(WindowTest, BlobShadowDarkensTheGroundUnderACaster) {
    Camera* cam = AddCameraAndSun(Color(0, 0, 0, 1));
    cam->transform()->setPosition({0, 6, -6});
    cam->transform()->setEulerAngles({45, 0, 0});
    GameObject::Find("Sun")->transform()->setEulerAngles({50, 0, 0});  // from above, as by day
    GameObject* ground = AddBox({0, -0.05f, 0}, Vec3(20, 0.1f, 20), Color::White());
    ground->transform()->setPosition({0, -0.05f, 0});
    GameObject* caster = AddBox({0, 1.0f, 0}, Vec3(1), Color::Red());
    const Picture lit = Draw();
    // Hiding the caster takes away both the box and its shadow and leaves the rest of the scene
    // alone, so the two pictures differ only through them.
    caster->SetActive(false);
    const Picture bare = Draw();
    // Somewhere on the ground the caster's absence lightens the picture.
    int darker = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* a = lit.At(x, y);
            const uint8_t* b = bare.At(x, y);
            // The bytes are widened to int before the addition, so adding 30 to a bright pixel
            // cannot wrap round. The margin keeps slight differences in shade from counting.
            if (a[1] + 30 < b[1] && a[0] < b[0]) ++darker;  // darker, and not the red box
        }
    EXPECT_GT(darker, 50);
}

// Draws its text from OnGUI, so the label appears only if Draw runs that callback on the scene's
// components.
class FrameCounterLabel : public ComponentOf<FrameCounterLabel> {
  public:
    void OnGUI() override { GUI::Label(Rect{0, 0, 180, 30}, "FPS 60"); }
};

TEST_F(WindowTest, LabelsAndMessageBoxesDrawOnTop) {
    RectTransform* canvas = AddCanvas();
    Element("Back", canvas, {0, 0}, {180, 320})->gameObject()->AddComponent<Image>()->color =
        Color(0, 0, 1, 1);
    GameObject::Create("Overlay")->AddComponent<FrameCounterLabel>();
    const Picture labelled = Draw();
    // Labels are placed from the top-left corner.
    EXPECT_GT(labelled.Share(0, 290, 180, 30, Bright), 0.002);
    // The label's 30 rows from the top are rows 290 to 320 of the picture, which counts from the
    // bottom. This region ends ten rows below them.
    EXPECT_EQ(labelled.Share(0, 0, 180, 280, Bright), 0.0);

    MessageBox::Show("tips", "try again");
    // Behind the modal the blue drops from 255 to about 115, so the shade lets 45 percent through.
    const Picture boxed = Draw();
    // The modal dims the screen outside its panel, and its panel is light.
    EXPECT_GT(boxed.Share(0, 0, 180, 10, Rgb(0, 0, 115, 30)), 0.95);
    EXPECT_GT(boxed.Share(0, 120, 180, 80, Bright), 0.3);
    MessageBox::CloseTop();
    const Picture closed = Draw();
    // Full blue shows that the shade went away with the box. The region leaves out the rows at the
    // top, where the label is still drawn.
    EXPECT_GT(closed.Share(0, 0, 180, 280, Rgb(0, 0, 255)), 0.95);
}

TEST_F(WindowTest, WorldTextsShowToCamerasThatSeeTheirLayer) {
    Camera* cam = AddCameraAndSun(Color(0, 0, 0, 1));
    GameObject* go = GameObject::Create("Damage");
    auto* t = go->AddComponent<TextMesh>();
    t->text = "888";
    t->fontSize = 20;
    t->characterSize = 1.0f;  // a line two units tall, five units away
    t->anchor = TextAnchor::MiddleCenter;
    t->color = Color::White();
    const Picture shown = Draw();
    // The text is centred on the middle of the screen, row 160, and the region reaches 60 rows
    // above and below it.
    const double lit = shown.Share(0, 100, 180, 120, Bright);
    EXPECT_GT(lit, 0.05);
    EXPECT_EQ(shown.Share(0, 0, 180, 60, Bright), 0.0);
    go->setLayer(5);
    // Clears only bit 5, so the camera still sees the other layers and the text vanishes because
    // of its own layer.
    cam->cullingMask = ~(1 << 5);
    const Picture hidden = Draw();
    EXPECT_EQ(hidden.Share(0, 0, 180, 320, Bright), 0.0);
}

TEST_F(WindowTest, PointLightsBrightenWhatIsInTheirRange) {
    AddCameraAndSun(Color(0, 0, 0, 1));
    // With the sun at zero only the ambient light is left, which gives the level the lamp is
    // measured against.
    GameObject::Find("Sun")->GetComponent<Light>()->intensity = 0;
    AddBox({0, 0, 0}, Vec3(1.5f), Color::White());
    // The box is white and fills the middle of the picture, so one channel of the centre pixel is
    // enough to read its brightness.
    const auto grey = [](const Picture& p) { return int(p.At(90, 160)[0]); };
    const int ambientOnly = grey(Draw());
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->setPosition({0, 0, -2});
    Light* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = 4;
    // The box's near face is at z -0.75, 1.25 units from the lamp. A range of 4 reaches it, and a
    // range of 1 ends 0.25 short.
    const int nearLamp = grey(Draw());
    l->range = 1;  // ends before it reaches the box
    const int outOfRange = grey(Draw());
    EXPECT_GT(nearLamp, ambientOnly + 60);
    // Compared exactly: beyond its range a light must add nothing at all, not merely little.
    EXPECT_EQ(outOfRange, ambientOnly);
}

TEST_F(WindowTest, FilledAndSlicedImagesDrawTheirGeometry) {
    RectTransform* canvas = AddCanvas();
    auto* bar = Element("Bar", canvas, {20, 20}, {140, 40})->gameObject()->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // A quarter of the 140 pixels is 35, so the bar is drawn from x 20 to 55. The checks keep
    // clear of that edge, at 52 and 60.
    bar->setFillAmount(0.25f);
    bar->color = Color::Green();
    // A frame: red border texels around a blue centre, sliced so the border keeps its width.
    auto tex = std::make_shared<Texture2D>();
    tex->width = tex->height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
            // Appends one pixel of four bytes; the rows must come in order, as the texture holds
            // no other layout.
            tex->rgba.insert(tex->rgba.end(), {static_cast<uint8_t>(edge ? 255 : 0), 0,
                                               static_cast<uint8_t>(edge ? 0 : 255), 255});
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 16, 16};
    // Matches the four red texels on each side. A smaller border would leave red in the part that
    // is stretched.
    sprite->border = {4, 4, 4, 4};
    auto* frame =
        Element("Frame", canvas, {20, 100}, {140, 140})->gameObject()->AddComponent<Image>();
    frame->sprite = sprite;
    frame->type = Image::Type::Sliced;

    const Picture p = Draw();
    EXPECT_GT(p.Share(22, 25, 30, 30, Rgb(0, 255, 0)), 0.95);  // the filled quarter
    EXPECT_EQ(p.Share(60, 25, 95, 30, Rgb(0, 255, 0)), 0.0);   // the rest is empty
    // The border stays 4 pixels wide; stretched, it would be 35.
    EXPECT_GT(p.Share(30, 110, 120, 120, Rgb(0, 0, 255, 40)), 0.95);
    // Looks at the two outermost columns, which lie well inside the four-pixel border on the left.
    EXPECT_GT(p.Share(20, 100, 2, 140, Rgb(255, 0, 0, 40)), 0.9);
}

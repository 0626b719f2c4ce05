/*
 * Opens a hidden window before a test, builds small scenes in it and reads the drawn picture back
 * so that colours can be counted. SetUp must have opened the window before Draw runs, because Draw
 * steps frames through it and captures the result. Pixels are stored from the top row but
 * addressed from the bottom-left, so Share and At use the same coordinates as the interface
 * corners given to Element.
 */
#include "WindowFixture.h"

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

// Mesa's driver is reported as leaked when SDL unloads it at exit; that is not ours to fix.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace engine::test {

double Picture::Share(int x, int y, int w, int h,
                      const std::function<bool(int, int, int)>& pred) const {
    int hits = 0, total = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            // Pixels outside the picture count neither as hits nor in the total, so an overhanging
            // rectangle gives the share of its visible part.
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            const uint8_t* p = At(px, py);
            ++total;
            if (pred(p[0], p[1], p[2])) ++hits;
        }
    return total ? static_cast<double>(hits) / total : 0.0;
}

const uint8_t* Picture::At(int x, int y) const {
    // Flips the row: with a height of 320, y = 0 reads stored row 319 and y = 319 reads row 0.
    // Callers must keep x and y inside the picture, as Share does by skipping the rest.
    const size_t row = static_cast<size_t>(height - 1 - y);
    return &rgba[(row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

void WindowTest::SetUp() {
    // No display and no sound card are needed; the dummy video driver has no GL at all.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend::GameWindowSettings s;
    s.window.width = kWidth;
    s.window.height = kHeight;
    s.window.hidden = true;
    s.window.vsync = false;
    std::string error;
    window = backend::GameWindow::Open(s, &error);
    // A skip here also skips the test body, so tests may use the window without checking it;
    // TearDown still runs, and resetting an empty pointer does nothing.
    if (!window) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << error;
}

void WindowTest::TearDown() { window.reset(); }

Picture WindowTest::Draw(int frames) {
    for (int i = 0; i < frames; ++i)
        window->Frame(Harness::kFrame);
    Picture p;
    p.rgba = window->Capture(&p.width, &p.height);
    return p;
}

Camera* WindowTest::AddCameraAndSun(const Color& background) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 0, -5});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    return cam;
}

GameObject* WindowTest::AddBox(const Vec3& position, const Vec3& size, const Color& c,
                               std::shared_ptr<Material>* material) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->setPosition(position);
    go->AddComponent<MeshFilter>()->sharedMesh = primitives::Box(size);
    auto mat = std::make_shared<Material>("BoxColour");
    mat->color = c;
    go->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    if (material) *material = mat;
    return go;
}

RectTransform* WindowTest::AddCanvas() {
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<Canvas>()->FitToScreen();
    return go->transformAs<RectTransform>();
}

RectTransform* WindowTest::Element(const std::string& name, Transform* parent, Vec2 pos,
                                   Vec2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = go->transformAs<RectTransform>();
    // With both anchors and the pivot at the parent's bottom-left, the size delta is the size
    // itself and the position is the corner: {10, 270} with size {40, 40} covers x 10 to 50 and y
    // 270 to 310.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
}

}  // namespace engine::test

#pragma once
// A small hidden game window on Mesa's software renderer with no display (SDL's offscreen
// driver) and silent sound, plus helpers to build scenes in code and count colours in regions
// of the captured picture. Tests skip, with the reason, when no GL context can be had.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/GameWindow.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top

    // Share of pixels in the rectangle (pixels from the bottom-left) that satisfy `pred`.
    double Share(int x, int y, int w, int h,
                 const std::function<bool(int r, int g, int b)>& pred) const;
    // Pixel (from the bottom-left).
    const uint8_t* At(int x, int y) const;
};

class WindowTest : public EngineTest {
  protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    void SetUp() override;
    void TearDown() override;

    // One frame of the engine drawn, and the window's picture.
    Picture Draw(int frames = 1);

    // A camera at (0, 0, -5) looking along +Z with a solid background, and a sun shining +Z.
    Camera* AddCameraAndSun(const Color& background);
    // A unit-scaled box of `size` at `position` with a material of colour `c`.
    GameObject* AddBox(const Vec3& position, const Vec3& size, const Color& c,
                       std::shared_ptr<Material>* material = nullptr);
    // A root screen canvas (no scaler: one canvas unit is one pixel).
    RectTransform* AddCanvas();
    // An element whose bottom-left corner is at `pos` (pixels) under `parent`.
    static RectTransform* Element(const std::string& name, Transform* parent, Vec2 pos, Vec2 size);

    std::unique_ptr<backend::GameWindow> window;
};

}  // namespace engine::test

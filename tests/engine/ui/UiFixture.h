/*
 * Gives interface tests a 1080 by 1920 screen with a canvas fitted to it, and helpers that hang
 * boxes and images in the tree. A derived fixture that overrides SetUp has to call this one first,
 * because root() and everything placed under it need the canvas object.
 */
#pragma once
// A screen canvas to build interface trees on in tests.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        Screen::SetResolution(1080, 1920, true);
        canvasGo = GameObject::Create<RectTransform>("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
        scaler = canvasGo->AddComponent<CanvasScaler>();
        // Fitted at once, so tests can send clicks and pointer positions without stepping a frame
        // first.
        canvas->FitToScreen();
    }

    RectTransform* root() const { return canvasGo->transformAs<RectTransform>(); }

    // An element anchored at the canvas centre: `pos` is its centre's offset from there.
    static RectTransform* Box(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        GameObject* go = GameObject::Create<RectTransform>(name, parent);
        auto* rt = go->transformAs<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return rt;
    }
    // Returns the image; its object and rectangle are reached through it.
    static Image* ImageBox(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        return Box(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    }

    EventSystem& es() { return EventSystem::current(); }

    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

}  // namespace engine::test

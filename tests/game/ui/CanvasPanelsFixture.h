#pragma once
// Panels taken from the game's own canvas prefab: each test copies the part it needs under a
// canvas of its own and works it through its real parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/PrefabLibrary.h"
#include "game/setup/GameSetup.h"
#include "tests/game/ui/PanelTestFixture.h"

namespace panels_test {

class CanvasPanelsTest : public PanelTest {
  protected:
    void SetUp() override {
        SetupGame();
        PanelTest::SetUp();
        auto loaded = engine::PrefabLibrary::Load("prefabs/ui/GameCanvas");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        prefab = loaded.value();
        canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    }
    // A copy of one part of the canvas under a canvas of the test's own, under its own name,
    // hidden or shown as the prefab has it.
    engine::GameObject* Copy(const std::string& path) {
        engine::Transform* part = prefab->transform()->Find(path);
        EXPECT_NE(part, nullptr) << path;
        if (!part) return nullptr;
        engine::GameObject* copy = engine::Instantiate(part->gameObject(), canvas->transform());
        copy->setName(part->gameObject()->name());
        return copy;
    }

    std::shared_ptr<engine::GameObject> prefab;
    engine::GameObject* canvas = nullptr;
};

}  // namespace panels_test

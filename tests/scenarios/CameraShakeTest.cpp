// The camera through a real battle's crashes: a floor crashing down and the cannon wrecked by a
// guard shake it, unless calm effects are on, when it never moves at all.
#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/battle/GuideManager.h"
#include "game/framework/AccessPrefs.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

class CameraShake : public GameRun {
  protected:
    // The bot plays a guarded level until a floor crashes down, then the finger stays down until
    // a bullet meets a guard; returns how far the camera strayed meanwhile from where it stood
    // when the cannon began firing.
    float StrayThroughCrashes(bool calm) {
        AccessPrefs::Set(AccessPrefs::Option::CalmEffects, calm);
        EnterGame();
        GuideManager::Instance().GuideDone();  // past the tutorial
        user().guideStep = 99;
        ChooseLevel(12);
        StartBattle();
        engine::Transform* cam = engine::Camera::main()->transform();
        const engine::Vec3 still = cam->position();
        const int pieces = tower().PieceCount();
        float moved = 0;
        auto watch = [&] { moved = std::max(moved, glm::length(cam->position() - still)); };
        const bool crashed = Play(
            [&] {
                watch();
                return tower().PieceCount() < pieces;
            },
            30);
        bot.Reset();
        h.Step();
        h.PressTouch();
        const bool wrecked = h.StepUntil(
            [&] {
                watch();
                return Shows("Canvas/relivePanel");
            },
            30);
        EXPECT_TRUE(crashed) << "no floor crashed down";
        EXPECT_TRUE(wrecked) << "the cannon was never wrecked";
        return moved;
    }
};

TEST_F(CameraShake, CalmEffectsKeepTheCameraStillThroughAFloorCrashAndAWreck) {
    EXPECT_EQ(StrayThroughCrashes(true), 0.0f);
}

TEST_F(CameraShake, WithoutCalmEffectsTheCrashesShakeTheCamera) {
    EXPECT_GT(StrayThroughCrashes(false), 0.01f);
}

}  // namespace
}  // namespace scenario

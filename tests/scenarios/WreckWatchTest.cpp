// The revive panel tells a time-out from a wreck, and after a wreck "Watch" plays the last
// seconds again and hands the battle back as it stood.
#include "game/ui/WreckWatch.h"

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/battle/BlockObject.h"
#include "game/battle/GuideManager.h"
#include "game/battle/LastSeconds.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

class WreckWatchTest : public GameRun {
  protected:
    void SetUp() override {
        GameRun::SetUp();
        EnterGame();
        GuideManager::Instance().GuideDone();  // past the tutorial
        user().guideStep = 99;
        ChooseLevel(12);
        StartBattle();
    }
    std::string Cause() { return h.TextAt("Canvas/relivePanel/cause"); }
    // Steps the game until the revive panel shows and tells whether it did within the limit of 60
    // seconds. The same wait serves a wreck and a time-out; what the test does with the touch
    // beforehand decides which one comes.
    bool RevivePanelUp() {
        return h.StepUntil([this] { return Shows("Canvas/relivePanel"); }, 60);
    }
};

TEST_F(WreckWatchTest, AWreckSaysSoAndWatchShowsTheLastSecondsThenGivesTheBattleBack) {
    h.PressTouch();  // the finger stays down until a bullet meets a guard
    ASSERT_TRUE(RevivePanelUp());
    EXPECT_EQ(Cause(), "Your cannon was destroyed!");
    EXPECT_TRUE(Shows("Canvas/relivePanel/progress_bg/wreckIcon"));
    EXPECT_FALSE(Shows("Canvas/relivePanel/progress_bg/icon"));
    ASSERT_TRUE(Shows("Canvas/relivePanel/watch"));
    // Copied before the click, so the checks below do not depend on what watching does to the
    // frozen moments. A fatal of 0 would mean that no kept bullet is marked as the one that hit.
    const LastSeconds::Replay kept = LastSeconds::Frozen();
    ASSERT_FALSE(kept.moments.empty());
    EXPECT_NE(kept.fatal, 0u) << "the bullet that met the guard was not among those kept";

    engine::Transform* cam = engine::Camera::main()->transform();
    // The camera's place and the ring's angle are noted before watching starts, as both are
    // compared once it ends.
    const engine::Vec3 camAt = cam->position();
    BlockObject* ring = tower().outBlock.get();
    const float heldAt = ring->transform()->localEulerAngles().y;
    ASSERT_TRUE(h.Click("Canvas/relivePanel/watch"));
    h.Step();
    EXPECT_TRUE(WreckWatch::Watching());
    EXPECT_FALSE(Shows("Canvas/relivePanel"));
    h.Step(3);
    EXPECT_GT(glm::length(cam->position() - camAt), 0.1f) << "the camera did not ride along";

    // Each kept moment lasts kSlowFactor frames. At 60 frames a second, 120 frames give a limit of
    // 3 seconds, the last one being slack.
    const int frames = static_cast<int>(kept.moments.size()) * WreckWatch::kSlowFactor;
    ASSERT_TRUE(h.StepUntil([] { return !WreckWatch::Watching(); }, frames / 60.0f + 1));
    EXPECT_GE(frames, 2 * 60) << "less than a second was kept";
    EXPECT_TRUE(Shows("Canvas/relivePanel"));
    EXPECT_LT(glm::length(cam->position() - camAt), 1e-4f);
    EXPECT_NEAR(ring->transform()->localEulerAngles().y, heldAt, 1e-3f)
        << "the ring did not take up its turn where it stood";
    // The right angle alone could also be a ring that has stopped for good, so its rotation must
    // have a handle again.
    ASSERT_NE(ring->rotateHandle, nullptr);
}

TEST_F(WreckWatchTest, ATimeOutSaysSoAndOffersNothingToWatch) {
    ASSERT_TRUE(RevivePanelUp());  // no finger: the clock runs out
    EXPECT_EQ(Cause(), "Time's up!");
    EXPECT_TRUE(Shows("Canvas/relivePanel/progress_bg/icon"));
    EXPECT_FALSE(Shows("Canvas/relivePanel/progress_bg/wreckIcon"));
    EXPECT_FALSE(Shows("Canvas/relivePanel/watch"));
}

}  // namespace
}  // namespace scenario

// The toast: shown through TipMgr from anywhere, 3.5 s on screen, never restarted while up.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/TipMgr.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using hudtest::HudTest;

class TipTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartInterface();
        width = canvasGo->transformAs<engine::RectTransform>()->rect().width;
        ASSERT_GT(width, 0);
    }
    float TextX() const { return At("Tips/tip_canvas/text")->transform()->localPosition().x; }
    float BgScaleY() const { return At("Tips/tip_canvas/bg")->transform()->localScale().y; }

    float width = 0;
};

TEST_F(TipTest, ATipGrowsSlidesThroughAndHides) {
    TipMgr::Instance().ShowTip("Not enough diamonds");
    EXPECT_TRUE(Shown("Tips"));
    EXPECT_EQ(TextOf("Tips/tip_canvas/text"), "Not enough diamonds");
    EXPECT_FLOAT_EQ(TextX(), width);
    EXPECT_FLOAT_EQ(BgScaleY(), 0);

    struct Moment {
        float at;
        float textX;
        float bgY;
    };
    // Background grows (0.5 s), text slides in (1 s), rests (0.5 s), slides out (1 s), then
    // the background shrinks (0.5 s).
    const Moment moments[] = {
        {0.5f, width, 1}, {1.5f, 0, 1}, {2.0f, 0, 1}, {3.0f, -width, 1}, {3.45f, -width, -1}};
    float now = 0;
    for (const Moment& m : moments) {
        h.StepSeconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(TextX(), m.textX, 20) << m.at;
        if (m.bgY >= 0) {
            EXPECT_NEAR(BgScaleY(), m.bgY, 0.05f) << m.at;
        }
    }
    EXPECT_LT(BgScaleY(), 0.2f);
    EXPECT_TRUE(Shown("Tips"));
    h.StepSeconds(0.1f);
    EXPECT_FALSE(Shown("Tips"));
}

TEST_F(TipTest, ASecondTipWhileOneIsUpIsNotShown) {
    TipMgr::Instance().ShowTip("first");
    h.StepSeconds(2);
    TipMgr::Instance().ShowTip("second");
    EXPECT_EQ(TextOf("Tips/tip_canvas/text"), "first");
    EXPECT_NEAR(TextX(), 0, 1);  // not sent back off the right edge
    h.StepSeconds(1.6f);
    EXPECT_FALSE(Shown("Tips"));  // gone on the first tip's time

    TipMgr::Instance().ShowTip("third");
    EXPECT_TRUE(Shown("Tips"));
    EXPECT_EQ(TextOf("Tips/tip_canvas/text"), "third");
    EXPECT_FLOAT_EQ(TextX(), width);
}

TEST_F(TipTest, ATipHiddenMidwayStartsOverNextTime) {
    TipMgr::Instance().ShowTip("one");
    h.StepSeconds(1);
    At("Tips")->SetActive(false);
    h.StepSeconds(3);  // the old sequence must not hide the next tip early
    TipMgr::Instance().ShowTip("two");
    h.StepSeconds(3);
    EXPECT_TRUE(Shown("Tips"));
    EXPECT_EQ(TextOf("Tips/tip_canvas/text"), "two");
}

TEST_F(TipTest, WithoutAnInterfaceATipIsLoggedAndDropped) {
    engine::Destroy(canvasGo);
    h.Step(1);
    h.log().Clear();
    TipMgr::Instance().ShowTip("nowhere");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "nowhere"));
    EXPECT_EQ(TipMgr::content, "nowhere");
}

}  // namespace

// The high-contrast HUD over the canvas the game ships: with the option on, every text of the
// battle HUD is outlined in an opaque opposite tone at 4.5:1 or more, the red low-time clock
// included; with it off, each text has its own look back.
#include "game/ui/HighContrastHud.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/framework/AccessPrefs.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using engine::Color;
using engine::Shadow;
using engine::Text;
using HighContrastHud::ContrastRatio;
using hudtest::HudTest;

class HighContrastHudTest : public HudTest {
  protected:
    void StartBattle(bool highContrast) {
        AccessPrefs::Set(AccessPrefs::Option::HighContrast, highContrast);
        h.PressTouch();
        h.Step();
        h.ReleaseTouch();
        h.Step();
        ASSERT_TRUE(Shown("battlePanel"));
    }
    std::vector<Text*> HudTexts() const {
        return At("battlePanel")->GetComponentsInChildren<Text>(true);
    }
    // Every HUD text is outlined and stands out from its outline.
    void ExpectOutlined(const char* when) {
        const auto texts = HudTexts();
        ASSERT_GE(texts.size(), 4u);
        for (Text* t : texts) {
            const std::string name = t->gameObject()->name();
            auto* s = t->gameObject()->GetComponent<Shadow>();
            ASSERT_NE(s, nullptr) << name << " " << when;
            EXPECT_TRUE(s->enabled() && s->outline) << name << " " << when;
            EXPECT_EQ(s->effectColor.a, 1.0f) << name << " " << when;
            EXPECT_GE(ContrastRatio(t->color, s->effectColor), 4.5f)
                << name << " " << when << " " << t->color.r << "," << t->color.g << ","
                << t->color.b;
        }
    }
};

TEST_F(HighContrastHudTest, TheContrastRatioIsTheOneOfTheAccessibilityGuidelines) {
    struct Case {
        Color a, b;
        float ratio;
    };
    const Case cases[] = {{Color::White(), Color::Black(), 21.0f},
                          {Color::Black(), Color::White(), 21.0f},
                          {Color::Red(), Color::Red(), 1.0f},
                          {Color::Red(), Color::Black(), 5.25f},
                          {Color(0.5f, 0.5f, 0.5f, 1), Color::White(), 3.98f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01f);
    // Whatever its tone, a text and its outline are 4.5:1 apart or more.
    for (int i = 0; i <= 100; ++i) {
        const float v = static_cast<float>(i) / 100.0f;
        for (const Color& text : {Color(v, v, v, 1), Color(v, 0, 0, 1), Color(0, v, 0, 1),
                                  Color(1, v, v, 1), Color(v, v, 1, 1)})
            EXPECT_GE(ContrastRatio(text, HighContrastHud::OutlineFor(text)), 4.5f) << v;
    }
}

TEST_F(HighContrastHudTest, OnEveryHudTextIsOutlinedAtFourAndAHalfToOneOrMore) {
    StartShippedInterface();
    StartBattle(true);
    ExpectOutlined("at the start");
    ui->RefreshTowerTime(5, 40);  // the clock turns red and the big countdown shows
    h.Step();
    ExpectOutlined("with little time left");
}

TEST_F(HighContrastHudTest, OffEachTextHasItsOwnLookBack) {
    StartShippedInterface();
    // The floor label has a soft shadow of its own; the clock text has none.
    const auto* before = At("battlePanel/bloodBg/floorText")->GetComponent<Shadow>();
    ASSERT_NE(before, nullptr);
    const Color ownColour = before->effectColor;
    const engine::Vec2 ownReach = before->effectDistance;
    ASSERT_EQ(At("battlePanel/bloodBg/timeBg/time_text")->GetComponent<Shadow>(), nullptr);
    HighContrastHud::Apply(*At("battlePanel"), true);
    HighContrastHud::Apply(*At("battlePanel"), false);
    const auto* floor = At("battlePanel/bloodBg/floorText")->GetComponent<Shadow>();
    EXPECT_TRUE(floor->enabled());
    EXPECT_EQ(floor->effectColor, ownColour);
    EXPECT_EQ(floor->effectDistance, ownReach);
    const auto* clock = At("battlePanel/bloodBg/timeBg/time_text")->GetComponent<Shadow>();
    EXPECT_TRUE(clock == nullptr || !clock->enabled());
    // And the option off at a battle's start leaves the shipped looks alone.
    StartBattle(false);
    EXPECT_EQ(At("battlePanel/bloodBg/floorText")->GetComponent<Shadow>()->effectColor, ownColour);
}

}  // namespace

// The high-contrast HUD over the canvas the game ships: with the option on, every text of the
// battle HUD that shows is outlined in an opaque opposite tone at 4.5:1 or more, the red low-time
// clock included, and so are texts that show later (made in the middle of a battle, the toast,
// the counters); with it off, each text has its own look.
#include "game/ui/HighContrastHud.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/PrefabLibrary.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/framework/AccessPrefs.h"
#include "game/ui/TipMgr.h"
#include "tests/game/ui/ContrastLookCheck.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using contrastcheck::ExpectOutlined;
using contrastcheck::WearsTheLook;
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
    // The HUD's texts that show now.
    std::vector<Text*> ShownHudTexts() const {
        std::vector<Text*> shown;
        for (Text* t : At("battlePanel")->GetComponentsInChildren<Text>(false))
            if (t->enabled()) shown.push_back(t);
        return shown;
    }
    void ExpectHudOutlined(const char* when, size_t atLeast) {
        const auto texts = ShownHudTexts();
        ASSERT_GE(texts.size(), atLeast) << when;
        for (Text* t : texts)
            ExpectOutlined(*t, t->gameObject()->name() + " " + when);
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
    ExpectHudOutlined("at the start", 4);
    const size_t atStart = ShownHudTexts().size();
    ui->RefreshTowerTime(5, 40);  // the clock turns red and the big countdown shows
    ui->ShowHitCount(30);         // the combo shows
    h.Step();
    ExpectHudOutlined("with little time left and a combo", atStart + 3);
}

// Texts that start to show while a battle runs, each checked on its first frame, with the option
// on and with it off: one made under the HUD (a combo tier instantiated there), the toast and the
// diamond counter at the top.
class MidBattleTexts : public HighContrastHudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MidBattleTexts, TakeTheLookOnlyWithTheOptionOn) {
    const bool on = GetParam();
    auto tier = engine::PrefabLibrary::Load("prefabs/ui/ComboTier");
    ASSERT_TRUE(tier.ok()) << tier.error();
    AccessPrefs::Set(AccessPrefs::Option::HighContrast, on);  // as stored from an earlier run
    StartShippedInterface();
    StartBattle(on);
    h.StepSeconds(1.0f);
    engine::GameObject* made =
        engine::Instantiate(tier.value().get(), At("battlePanel")->transform());
    TipMgr::Instance().ShowTip("Not enough diamonds");
    ASSERT_TRUE(Shown("Tips/tip_canvas/text"));
    const Text* shown[] = {made->GetComponentInChildren<Text>(false),
                           Part<Text>("Tips/tip_canvas/text"), Part<Text>("Panel/diamond/count")};
    for (const Text* t : shown) {
        ASSERT_NE(t, nullptr);
        if (on)
            ExpectOutlined(*t, t->gameObject()->name());
        else
            EXPECT_FALSE(WearsTheLook(*t)) << t->gameObject()->name();
    }
}

INSTANTIATE_TEST_SUITE_P(HighContrastHudTest, MidBattleTexts, ::testing::Bool());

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

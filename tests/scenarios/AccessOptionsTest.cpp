// The settings panel's accessibility rows through the real scenes: each switch reads OFF at
// first, flips its own stored choice and no other, and reads what is stored when the panel opens;
// the high-contrast switch restyles the texts on screen as it is clicked.
#include <string>

#include "engine/ui/Text.h"
#include "game/framework/AccessPrefs.h"
#include "game/ui/AccessOptions.h"
#include "tests/game/ui/ContrastLookCheck.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

using AccessPrefs::Option;

class AccessOptionsRows : public GameRun {
  protected:
    static std::string Switch(Option o) {
        return std::string("Canvas/SettingPanel/accessOptions/") + AccessOptions::RowName(o) +
               "/switch";
    }
    void OpenSettings() {
        ASSERT_TRUE(h.Click("Canvas/startPanel/setBtn"));
        h.Step();
    }
};

TEST_F(AccessOptionsRows, EachSwitchFlipsItsOwnChoiceAndShowsIt) {
    EnterGame();
    OpenSettings();
    for (Option o : AccessPrefs::kOptions) {
        ASSERT_TRUE(Shows(Switch(o))) << Switch(o);
        EXPECT_EQ(h.TextAt(Switch(o) + "/text"), "OFF");
    }
    for (Option flipped : AccessPrefs::kOptions) {
        ASSERT_TRUE(h.Click(Switch(flipped))) << Switch(flipped);
        h.Step();
        for (Option o : AccessPrefs::kOptions)
            EXPECT_EQ(AccessPrefs::IsOn(o), o == flipped) << Switch(o);
        EXPECT_EQ(h.TextAt(Switch(flipped) + "/text"), "ON");
        ASSERT_TRUE(h.Click(Switch(flipped)));
        h.Step();
        EXPECT_FALSE(AccessPrefs::IsOn(flipped));
        EXPECT_EQ(h.TextAt(Switch(flipped) + "/text"), "OFF");
    }
}

TEST_F(AccessOptionsRows, ThePanelOpensWithWhatIsStored) {
    EnterGame();
    OpenSettings();
    ASSERT_TRUE(h.Click("Canvas/SettingPanel/CloseBtn"));
    h.Step();
    AccessPrefs::Set(Option::CalmEffects, true);
    OpenSettings();
    EXPECT_EQ(h.TextAt(Switch(Option::CalmEffects) + "/text"), "ON");
    EXPECT_EQ(h.TextAt(Switch(Option::HoldFree) + "/text"), "OFF");
}

// On the home screen of a fresh profile the first guide's hint and the counters show under the
// panel. A battle hides the settings button with the rest of the home screen, so the switch
// cannot be reached while one runs.
TEST_F(AccessOptionsRows, TheContrastSwitchRestylesTheTextsOnScreenAtOnce) {
    EnterGame();
    const std::string texts[] = {"Canvas/guidePanel(Clone)/guide1/step1/hint/text",
                                 "Canvas/Panel/diamond/count"};
    auto text = [this](const std::string& path) -> const engine::Text& {
        return *h.Object(path)->GetComponent<engine::Text>();
    };
    for (const std::string& path : texts) {
        ASSERT_TRUE(Shows(path)) << path;
        EXPECT_FALSE(contrastcheck::WearsTheLook(text(path))) << path;
    }
    OpenSettings();
    const std::string contrast = Switch(Option::HighContrast);
    ASSERT_TRUE(h.Click(contrast));
    for (const std::string& path : texts)
        contrastcheck::ExpectOutlined(text(path), path);
    ASSERT_TRUE(h.Click(contrast));
    for (const std::string& path : texts)
        EXPECT_FALSE(contrastcheck::WearsTheLook(text(path))) << path;

    ASSERT_TRUE(h.Click("Canvas/SettingPanel/CloseBtn"));
    h.Step();
    StartBattle();
    EXPECT_FALSE(h.Click("Canvas/startPanel/setBtn"));
}

}  // namespace
}  // namespace scenario

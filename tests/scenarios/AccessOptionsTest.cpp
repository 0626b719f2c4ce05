// The settings panel's accessibility rows through the real scenes: each switch reads OFF at
// first, flips its own stored choice and no other, and reads what is stored when the panel opens.
#include <string>

#include "game/framework/AccessPrefs.h"
#include "game/ui/AccessOptions.h"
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

}  // namespace
}  // namespace scenario

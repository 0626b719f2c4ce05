// The language row of the settings panel through the real scenes: choosing Chinese redraws
// every shown text at once and the choice is marked (that it outlasts the program is proven
// through the binary, tests/app/LanguageBinaryTest.cpp).
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageData.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

using Quorl_Framework::LanguageData;

const std::string kRow = "Canvas/SettingPanel/languageRow/";

class LanguageRow : public GameRun {
  protected:
    void Choose(const char* language) {
        ASSERT_TRUE(h.Click("Canvas/startPanel/setBtn"));
        h.Step();
        ASSERT_TRUE(h.Click(kRow + language)) << language;
        h.Step();
    }
    // Shown texts that still read as English: an entry's English text (or the longest piece of
    // a format) that its Chinese text does not share.
    std::vector<std::string> EnglishLeftOver() {
        std::vector<std::string> left;
        const auto& table = LanguageData::Instance();
        for (const engine::Text* t :
             h.Object("Canvas")->GetComponentsInChildren<engine::Text>(false)) {
            if (t->text.empty()) continue;
            for (int i = 0; i < table.GetLength(); ++i) {
                const auto& e = *table.GetDataFromIndex(i);
                std::string piece;
                for (size_t from = 0; from <= e.en.size();) {
                    const size_t slot = std::min(e.en.find("{0}", from), e.en.size());
                    if (slot - from > piece.size()) piece = e.en.substr(from, slot - from);
                    from = slot + 3;
                }
                if (piece.size() >= 4 && e.zh_cn.find(piece) == std::string::npos &&
                    t->text.find(piece) != std::string::npos)
                    left.push_back(t->gameObject()->name() + ": " + t->text);
            }
        }
        return left;
    }
};

TEST_F(LanguageRow, ChineseRedrawsEveryShownTextAtOnceAndMarksTheChoice) {
    EnterGame();
    ChooseLevel(10);  // the weapon panels are open from chapter 4
    h.Step();
    // Panels that drew themselves in English before the change.
    ASSERT_TRUE(h.Click("Canvas/startPanel/AllShowPanel/rightBtns/upgradeBtn"));
    h.Step(2);
    ASSERT_TRUE(h.Click("Canvas/upgradePanel/CloseBtn"));
    h.Step();
    ui().ShowShopPanel();
    h.Step(2);
    ASSERT_TRUE(h.Click("Canvas/ShopPanel/panel/quit_button"));
    h.Step();
    Choose("zh_cn");
    EXPECT_EQ(h.TextAt("Canvas/SettingPanel/title/caption"), "设置");
    EXPECT_EQ(h.TextAt("Canvas/startPanel/hint/text"), "按住屏幕开火");
    EXPECT_EQ(h.TextAt(kRow + "label"), "语言");
    EXPECT_TRUE(Shows(kRow + "zh_cn/check"));
    EXPECT_FALSE(Shows(kRow + "en/check"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "zh_cn");
    EXPECT_EQ(EnglishLeftOver(), std::vector<std::string>{});

    // Panels opened later read Chinese too.
    ASSERT_TRUE(h.Click("Canvas/SettingPanel/CloseBtn"));
    h.Step();
    ASSERT_TRUE(h.Click("Canvas/startPanel/stage"));
    h.Step(2);
    EXPECT_EQ(EnglishLeftOver(), std::vector<std::string>{});
    h.Object("Canvas/StagePanel")->SetActive(false);
    ui().ShowShopPanel();
    h.Step(2);
    EXPECT_EQ(EnglishLeftOver(), std::vector<std::string>{});
    ASSERT_TRUE(h.Click("Canvas/ShopPanel/panel/quit_button"));
    h.Step();
    ASSERT_TRUE(h.Click("Canvas/startPanel/AllShowPanel/rightBtns/upgradeBtn"));
    h.Step(2);
    EXPECT_EQ(EnglishLeftOver(), std::vector<std::string>{});
    ASSERT_TRUE(h.Click("Canvas/upgradePanel/CloseBtn"));
    h.Step();

    Choose("en");
    EXPECT_EQ(h.TextAt("Canvas/startPanel/hint/text"), "Press and hold to fire");
    EXPECT_TRUE(Shows(kRow + "en/check"));
    EXPECT_FALSE(Shows(kRow + "zh_cn/check"));
}

}  // namespace
}  // namespace scenario

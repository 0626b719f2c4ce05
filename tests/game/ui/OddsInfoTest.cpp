// The odds cards of the reward wheel and the chest, on the game's own canvas prefab: the "i"
// button opens a card whose numbers are counted from the draw's own table and rule, so a change
// of the table changes the draw and the card alike.
#include "game/ui/OddsInfo.h"

#include <gtest/gtest.h>

#include "game/battle/ChestMgr.h"
#include "game/battle/ChestPrizes.h"
#include "game/ui/FinishPanel.h"
#include "tests/game/ui/CanvasPanelsFixture.h"

namespace {

using Lines = std::vector<std::string>;

class OddsInfoTest : public panels_test::CanvasPanelsTest {
  protected:
    static void UseWheel(const std::string& json) {
        std::string error;
        ASSERT_TRUE(Quorl_Framework::SettlementProbabilityData::Instance().SetData(json, error))
            << error;
    }
    // Opens the card through the "i" button and reads it back.
    std::string OpenCard(engine::GameObject* root, const std::string& odds) {
        Press(root, odds + "/button");
        EXPECT_TRUE(Shown(root, odds + "/card"));
        return TextOf(root, odds + "/card/title") + "\n" + TextOf(root, odds + "/card/rows");
    }
};

TEST_F(OddsInfoTest, WheelCardShowsWhatTheSpinPaysOutByMultiplier) {
    // The shipped wheel: x2 on sectors 1, 3, 7 (25 + 20 + 10), x3 on 2 and 5 (15 + 15). A draw
    // of 1..100 takes the first sector whose running sum is above it, so sector 1 wins one
    // draw fewer than its 25 and sector 2 wins r = 100 as well: x2 54, x3 31.
    EXPECT_EQ(OddsInfo::Lines("wheel"),
              (Lines{"x2   54%", "x3   31%", "x4   8%", "x5   5%", "x10   2%"}));
    engine::GameObject* root = Copy("FinishPanel");
    ASSERT_TRUE(root);
    root->SetActive(true);
    const std::string odds = "panel/turntable/odds";
    EXPECT_FALSE(Shown(root, odds + "/card"));
    EXPECT_EQ(OpenCard(root, odds),
              "Odds of each spin\nx2   54%\nx3   31%\nx4   8%\nx5   5%\nx10   2%");
    // The card goes away on a tap, and with the panel.
    Press(root, odds + "/card");
    EXPECT_FALSE(Shown(root, odds + "/card"));
    OpenCard(root, odds);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(Shown(root, odds + "/card"));

    // Another table: the card follows it, and so does the draw it describes.
    UseWheel(R"({"datas": [{"id": 1, "multipleRate": 2, "probability": 40},
                           {"id": 2, "multipleRate": 3, "probability": 30},
                           {"id": 3, "multipleRate": 2, "probability": 20},
                           {"id": 4, "multipleRate": 10, "probability": 10}]})");
    EXPECT_EQ(OpenCard(root, odds), "Odds of each spin\nx2   59%\nx3   31%\nx10   10%");
    int wins[5] = {};
    for (int r = FinishPanel::kDrawFirst; r <= FinishPanel::kDrawLast; ++r)
        ++wins[FinishPanel::SectorOfDraw(r)];
    EXPECT_EQ(wins[1] + wins[3], 59);
    EXPECT_EQ(wins[2], 31);
    EXPECT_EQ(wins[4], 10);
}

TEST_F(OddsInfoTest, ChestCardShowsTheChestsTableAndItsDrawAgrees) {
    EXPECT_EQ(OddsInfo::Lines("chest"),
              (Lines{"Double Damage   40%", "Shield Piercing   50%", "60 Diamonds   10%"}));
    // Every draw of the chest lands on the row the card counts it for.
    const auto& table = ChestPrizes::Table();
    std::vector<int> wins(table.size());
    for (int draw = ChestPrizes::kDrawFirst; draw <= ChestPrizes::kDrawLast; ++draw) {
        const auto prize = ChestMgr::PrizeOfDraw(draw);
        const int row = ChestPrizes::RowOfDraw(draw);
        ASSERT_EQ(prize != nullptr, table[row].buff.has_value()) << draw;
        if (prize) {
            EXPECT_EQ(prize->buffType, *table[row].buff) << draw;
        }
        ++wins[row];
    }
    EXPECT_EQ(wins, (std::vector<int>{40, 50, 10}));

    engine::GameObject* root = Copy("chestPopup");
    ASSERT_TRUE(root);
    root->SetActive(true);
    EXPECT_EQ(OpenCard(root, "odds"),
              "Odds of each chest\nDouble Damage   40%\nShield Piercing   50%\n60 Diamonds   10%");
    Press(root, "odds/button");
    EXPECT_FALSE(Shown(root, "odds/card"));
    EXPECT_TRUE(OddsInfo::Lines("none").empty());
}

}  // namespace

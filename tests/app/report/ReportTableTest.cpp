// The level report's rows from the real level design: time used against the towers' allowances,
// the levels it flags and the boss levels that fail to stand out.
#include "app/report/ReportTable.h"

#include <gtest/gtest.h>

#include "game/data/LevelRules.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using gapshot::report::LevelRow;
using Script::Data::LevelRules;

class ReportTableTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        PackageRealConfig();
        ASSERT_TRUE(Script::Data::DataManager::Instance().Start());
    }
    // The allowance of tower `index` of `level` in the shipped design.
    static float Allowance(int level, int index) {
        auto& data = Script::Data::DataManager::Instance();
        const auto towers = data.GetTowerChaper(LevelRules::ChapterOfLevel(level));
        const auto config = data.GetTowerConfig(towers->at(static_cast<size_t>(index)));
        return LevelRules::TowerAllowance(level, index, config->needTime());
    }
};

TEST_F(ReportTableTest, RowSetsTheClockAgainstTheAllowances) {
    // Level 10 (a boss) has two towers.
    const float a0 = Allowance(10, 0), a1 = Allowance(10, 1);
    gapshot::bot::LevelResult won;
    won.level = 10;
    won.won = true;
    won.towers = 2;
    won.revives = 1;
    const LevelRow row = gapshot::report::MakeRow(won, {{a0 / 2, a1 * 0.95f}, 40, 12});
    EXPECT_TRUE(row.boss);
    EXPECT_NEAR(row.allowed, a0 + a1, 1e-6);
    EXPECT_NEAR(row.used, a0 / 2 + a1 * 0.95f, 1e-3);
    EXPECT_NEAR(row.margin, 1 - row.used / row.allowed, 1e-6);
    EXPECT_NEAR(row.tightest, 0.05, 1e-3);  // the second tower
    EXPECT_EQ(row.earned, 40);
    EXPECT_EQ(row.spent, 12);
    EXPECT_TRUE(gapshot::report::Flagged(row));  // the revive

    // A lost level has no margin, whatever time it used.
    gapshot::bot::LevelResult lost = won;
    lost.won = false;
    lost.revives = 0;
    const LevelRow gone = gapshot::report::MakeRow(lost, {{a0 / 2}, 0, 0});
    EXPECT_EQ(gone.margin, 0);
    EXPECT_EQ(gone.tightest, 0);
    EXPECT_TRUE(gapshot::report::Flagged(gone));
}

TEST_F(ReportTableTest, FlagsTightAndRevivedLevelsAndBossesThatAreNotHarder) {
    auto row = [](int level, double margin, int revives = 0) {
        LevelRow r;
        r.level = level;
        r.boss = LevelRules::IsBoss(level);
        r.won = true;
        r.margin = margin;
        r.revives = revives;
        return r;
    };
    EXPECT_FALSE(gapshot::report::Flagged(row(3, 0.10)));
    EXPECT_TRUE(gapshot::report::Flagged(row(3, 0.099)));
    EXPECT_TRUE(gapshot::report::Flagged(row(3, 0.5, 1)));
    // Boss 5 is harder than 4 and 6; boss 10 is not harder than 11; boss 15 has one neighbour
    // played (14) and is harder; boss 20 ties its neighbour.
    const std::vector<LevelRow> rows = {row(4, 0.4),  row(5, 0.2),  row(6, 0.3),  row(9, 0.4),
                                        row(10, 0.3), row(11, 0.2), row(14, 0.5), row(15, 0.3),
                                        row(19, 0.3), row(20, 0.3)};
    EXPECT_EQ(gapshot::report::BossesNotHarder(rows), (std::vector<int>{10, 20}));
    const std::string summary = gapshot::report::Summary(rows);
    EXPECT_NE(summary.find("boss levels harder than both neighbours: 2 of 4\n"
                           "bosses not harder than both neighbours: 10 20"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("margin under 10%: none"), std::string::npos) << summary;
}

}  // namespace

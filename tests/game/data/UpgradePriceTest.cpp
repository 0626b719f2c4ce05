// The price of a weapon's next level and the badge count of levels the diamonds pay for.
#include "game/data/UpgradePrice.h"

#include <gtest/gtest.h>

#include <map>

#include "game/data/DataManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using Script::Data::DataManager;
using Script::Data::UpgradePrice;
using Script::Data::Config::UpgradeConsumption;

class UpgradePriceTest : public datatest::DataTest {
  protected:
    // A cost table with `gun` diamonds per level for the gun, twice and three times that for
    // the drones; `overrides` change single gun levels.
    void Table(int levels, int gun, std::map<int, int> overrides = {}) {
        auto& rows = DataManager::Instance().upgradeCostConf;
        rows.clear();
        for (int n = 1; n <= levels; ++n) {
            const int g = overrides.count(n) ? overrides[n] : gun;
            rows[n] = UpgradeConsumption{n, g, 2 * g, 3 * g};
        }
    }
    void TearDown() override {
        DataManager::Instance().upgradeCostConf.clear();
        DataTest::TearDown();
    }
};

TEST_F(UpgradePriceTest, TableLevelsReadTheirTypesColumnAndHigherLevelsTheFormula) {
    Table(200, 10);
    struct Case {
        int type, level;
        std::optional<int> price;
    };
    const Case cases[] = {
        {1, 1, 10},           {2, 1, 20},
        {3, 200, 30},         {1, 201, 360},  // floor(201 / 3 * 5) + 25
        {2, 202, 361},        {3, 300, 525},
        {1, 1000, 1691},      {0, 5, std::nullopt},  // no such item type
        {4, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradePrice::Diamonds(c.type, c.level), c.price)
            << "type " << c.type << " level " << c.level;
}

TEST_F(UpgradePriceTest, AHoleInTheTableHasNoPrice) {
    Table(199, 10);
    EXPECT_EQ(UpgradePrice::Diamonds(1, 200), std::nullopt);
    EXPECT_EQ(UpgradePrice::AffordableLevels(1, 199, 1000), 1) << "counts 199, stops at 200";
}

TEST_F(UpgradePriceTest, EveryThirdLevelIsPaidWithAVideo) {
    for (int level : {0, 1, 2, 4, 5, 7, 200})
        EXPECT_FALSE(UpgradePrice::IsVideoLevel(level)) << level;
    for (int level : {3, 6, 9, 201, 300})
        EXPECT_TRUE(UpgradePrice::IsVideoLevel(level)) << level;
}

TEST_F(UpgradePriceTest, TheBadgeCountsLevelsInARowWithVideoLevelsFree) {
    // 100 diamonds at level 4: 4 and 5 cost 30 each, 6 is a video, 7 costs 50 and is not paid.
    Table(200, 30, {{7, 50}});
    EXPECT_EQ(UpgradePrice::AffordableLevels(1, 4, 100), 3);
    struct Case {
        int level, diamonds, count;
    };
    const Case cases[] = {
        {4, 29, 0},   // the first level already too dear
        {4, 30, 1},   // exactly enough
        {3, 0, 1},    // a video level with no diamonds
        {4, 160, 6},  // 4, 5, 7 and 8 cost 140; 9 is a video; 10 needs 30 more
        {4, 170, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradePrice::AffordableLevels(1, c.level, c.diamonds), c.count)
            << "level " << c.level << " with " << c.diamonds;
}

TEST_F(UpgradePriceTest, AFreeTableStillEndsWhereTheFormulaTakesOver) {
    Table(200, 0);
    EXPECT_EQ(UpgradePrice::AffordableLevels(1, 1, 0), 201) << "202 costs 361";
}

}  // namespace

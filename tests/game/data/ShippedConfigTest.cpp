// The generated config.db, loaded the way the game loads it.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "game/data/DataManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using namespace Script::Data;

// SetUp packages the generated configuration and finishes one Start, so a test can read the loaded
// tables straight away. The two tests that start the game again call ResetAll first and then
// repeat the paths and the version, but keep the data folder that this first start filled.
class ShippedConfigTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        PackageRealConfig();
        // The version becomes the suffix of the local copy, here config.db2.3.4, so it has to be
        // set before Start and is fixed to make the file names predictable.
        engine::Settings::Override(DataManager::kVersionSetting, "2.3.4");
        ASSERT_TRUE(Dm().Start()) << Dm().ConfigFault();
    }
    static DataManager& Dm() { return DataManager::Instance(); }
};

TEST_F(ShippedConfigTest, StartCopiesTheVersionedConfigurationThenOpensThePlayer) {
    EXPECT_TRUE(std::filesystem::exists(data / "config.db2.3.4"));
    EXPECT_TRUE(std::filesystem::exists(data / "user.db"));
    EXPECT_TRUE(Dm().ConfigFault().empty());
    // The whole list is compared, so order counts: three lines for the configuration, then the
    // same three for the player's database. A further debug line during Start would fail this too.
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Debug),
              (std::vector<std::string>{"Database not in Persistent path", "Database written",
                                        "Final PATH: " + data.string() + "/config.db2.3.4",
                                        "Database not in Persistent path", "Database written",
                                        "Final PATH: " + data.string() + "/user.db"}));
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Error).empty());
}

TEST_F(ShippedConfigTest, EveryLevelHasOneToFiveTowersInFightingOrder) {
    for (int level = 1; level <= 300; ++level) {
        auto ids = Dm().GetTowerChaper(level);
        ASSERT_TRUE(ids) << "level " << level;
        ASSERT_GE(ids->size(), 1u);
        ASSERT_LE(ids->size(), 5u);
        // The order is carried by the tower ids themselves: a level's first tower has its lowest
        // id.
        EXPECT_TRUE(std::is_sorted(ids->begin(), ids->end()));
        for (int id : *ids) {
            auto t = Dm().GetTowerConfig(id);
            ASSERT_TRUE(t) << id;
            EXPECT_EQ(t->Chapter(), level);
            EXPECT_GT(t->floorCounts(), 0);
            EXPECT_GT(t->floorHp(), 0);
            // Boss towers may ask for quicker play.
            EXPECT_GE(t->needTime(), level % 5 == 0 ? 15 : 20) << "tower " << id;
            EXPECT_LE(t->star3Time(), t->star2Time());
            EXPECT_TRUE(t->FirstSoldierConfig()) << "tower " << id << " has no ring";
            // Boss levels carry their shields in three groups.
            if (level % 5 == 0 && level >= 20) {
                // Of the multiples of five, levels 5, 10 and 15 are exempt; 20 is the first level
                // held to this.
                EXPECT_TRUE(t->type2SoldierConfig) << id;
            }
        }
    }
    // A level just outside the range gives null and is not moved to the nearest level that exists.
    EXPECT_FALSE(Dm().GetTowerChaper(301));
    EXPECT_FALSE(Dm().GetTowerChaper(0));
}

TEST_F(ShippedConfigTest, RingsLeaveGapsAndTheLaserLessonLineOpen) {
    for (const auto& [id, tower] : Dm().towerConfigDict) {
        // The set starts empty for each tower, so equal speeds are refused within one tower but
        // allowed between two.
        std::set<int> speeds;
        for (const auto* ring : {tower->FirstSoldierConfig(), tower->SecondSoldierConfig(),
                                 tower->ThirdSoldierConfig()}) {
            // A tower may have fewer than three rings; the missing ones are null.
            if (!ring) continue;
            // Two neighbouring open slots at least, somewhere on the ring.
            bool gap = false;
            // posSet holds the occupied slots of a ring of 20. The modulo closes the circle: slot
            // 19 is paired with 20, and slot 20 with 20 % 20 + 1 = 1, so a gap across the seam
            // counts.
            for (int s = 1; s <= 20; ++s)
                gap = gap || (!ring->posSet.count(s) && !ring->posSet.count(s % 20 + 1));
            EXPECT_TRUE(gap) << "tower " << id;
            EXPECT_TRUE(speeds.insert(ring->aiConfig->MaxSpeed()).second)
                << "tower " << id << ": rings turning alike could keep their gaps apart";
            // This comes after the gap and speed checks so that they cover each chapter; only
            // chapter 4 must also keep slots 7 to 10 open on all its rings.
            if (tower->Chapter() != 4) continue;
            for (int s : {7, 8, 9, 10}) {
                EXPECT_FALSE(ring->posSet.count(s)) << "tower " << id << " slot " << s;
            }
        }
    }
}

TEST_F(ShippedConfigTest, ItemsPricesAndFloorLooksAreComplete) {
    EXPECT_EQ(Dm().GetItemConfigLength(), 16);
    for (int id = 1; id <= 16; ++id) {
        const auto* item = Dm().GetItemConfig(id);
        ASSERT_TRUE(item) << id;
        // The ids form three blocks: 1 to 6 are type 1, 7 to 11 type 2 and 12 to 16 type 3. An
        // item added inside a block would shift the later ones.
        EXPECT_EQ(item->itemType, id <= 6 ? 1 : id <= 11 ? 2 : 3) << id;
        EXPECT_FALSE(item->name.empty());
        EXPECT_GT(item->AttackAt(1), 0);
        EXPECT_GT(item->needEnergy, 0);
    }
    EXPECT_FALSE(Dm().GetItemConfig(17));
    EXPECT_EQ(Dm().GetItemConfig(1)->starUnlock, 0);
    // The first drones come from the battle, not the shop.
    EXPECT_GE(Dm().GetItemConfig(7)->stageUnlock, 1);
    EXPECT_GE(Dm().GetItemConfig(12)->stageUnlock, 5);
    // UpgradePrice reads this table up to level 200 and uses its formula from 201 on. A missing
    // row would leave that level without a price, so there may be no hole before the end.
    for (int level = 1; level <= 200; ++level) {
        const auto* cost = Dm().GetCostByLevel(level);
        ASSERT_TRUE(cost) << level;
        EXPECT_GT(cost->GunUpgradeConsumption, 0);
    }
    EXPECT_FALSE(Dm().GetCostByLevel(201));
    // Level 1's pay buys the first cannon level.
    EXPECT_LE(Dm().GetCostByLevel(1)->GunUpgradeConsumption, 10);
    // Models are numbered from zero, so 44 looks means 0 to 43, and 44 is the first without one.
    for (int model = 0; model < 44; ++model)
        EXPECT_TRUE(Dm().GetModelBroken(model)) << model;
    EXPECT_FALSE(Dm().GetModelBroken(44));
}

TEST_F(ShippedConfigTest, ASecondStartOfTheSameVersionOnlyOpens) {
    engine::ResetAll();
    engine::Log::SetEcho(false);
    // Created after the reset, so it holds only what the second start logs.
    engine::LogCapture log;
    engine::Application::setPersistentDataPath(data.string());
    DataService::SetPackageFolder(package.string());
    // The version must equal the one in SetUp. Another would name a different local file, and the
    // configuration would be copied again.
    engine::Settings::Override(DataManager::kVersionSetting, "2.3.4");
    ASSERT_TRUE(Dm().Start());
    EXPECT_EQ(log.Texts(engine::LogLevel::Debug),
              (std::vector<std::string>{"Final PATH: " + data.string() + "/config.db2.3.4",
                                        "Final PATH: " + data.string() + "/user.db"}));
}

TEST_F(ShippedConfigTest, ADamagedLocalCopyEndsTheLoadAndIsCopiedAfresh) {
    engine::ResetAll();
    engine::Application::setPersistentDataPath(data.string());
    DataService::SetPackageFolder(package.string());
    engine::Settings::Override(DataManager::kVersionSetting, "2.3.4");
    // SetUp's start already made this file. It has to go, or its absence after the failed start
    // could not show that the player's load was never reached.
    std::filesystem::remove(data / "user.db");
    // The damaged file has the expected name, so it is opened as an existing copy. SQLite files
    // begin with a fixed header text, which 2048 bytes of 0x7f do not have.
    WriteFile(data / "config.db2.3.4", std::string(2048, '\x7f'));
    EXPECT_FALSE(Dm().Start());
    EXPECT_NE(Dm().ConfigFault().find("not a database"), std::string::npos) << Dm().ConfigFault();
    EXPECT_FALSE(Dm().GetTowerChaper(1));
    EXPECT_FALSE(std::filesystem::exists(data / "user.db"));  // no player load after a fault

    engine::ResetAll();
    engine::Application::setPersistentDataPath(data.string());
    DataService::SetPackageFolder(package.string());
    engine::Settings::Override(DataManager::kVersionSetting, "2.3.4");
    // Nothing here deletes the damaged copy or changes the version, so success means that the game
    // replaced the file from the package by itself.
    EXPECT_TRUE(Dm().Start()) << Dm().ConfigFault();
    EXPECT_TRUE(Dm().GetTowerChaper(1));
}

}  // namespace

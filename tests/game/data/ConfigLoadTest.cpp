// The configuration load over small databases written for each case.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/db/Connection.h"
#include "game/data/DataManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using namespace Script::Data;
using namespace Script::Data::Config;

// Runs the real load from a file on disk: rows are written to a packaged database, DataService
// opens it, and the result is read back from DataManager.
class ConfigLoadTest : public datatest::DataTest {
  protected:
    // Writes a packaged config.db with these rows and loads it.
    engine::db::Status Load(const std::vector<Ai>& ais, const std::vector<Tower>& towers,
                            const std::string& rawSql = "") {
        // The working copy's name ends in the suffix given to DataService below, so the two must
        // be changed together. A copy left from an earlier call would hide the new rows when a
        // test loads twice.
        const std::string path = (package / "config.db").string();
        std::filesystem::remove(path);
        std::filesystem::remove(data / "config.db-test");  // each load copies afresh
        {
            // The block closes this connection before the raw SQL and DataService open the same
            // file. The checks are EXPECT because ASSERT cannot be used in a function that returns
            // a value.
            engine::db::Connection c;
            EXPECT_TRUE(c.Open(path).ok());
            EXPECT_TRUE(c.CreateTable<Ai>().ok());
            EXPECT_TRUE(c.CreateTable<Tower>().ok());
            // These tables stay empty; the cases here are about behaviours and towers.
            EXPECT_TRUE(c.CreateTable<BasicData>().ok());
            EXPECT_TRUE(c.CreateTable<TowerModelBroken>().ok());
            EXPECT_TRUE(c.CreateTable<UpgradeConsumption>().ok());
            EXPECT_TRUE(c.InsertAll(ais).ok());
            EXPECT_TRUE(c.InsertAll(towers).ok());
        }
        // Puts in values that the typed rows cannot hold, such as text in a number column.
        if (!rawSql.empty()) SQLite::Database(path, SQLite::OPEN_READWRITE).exec(rawSql);
        DataService s("config.db", "-test");
        EXPECT_TRUE(s.ok());
        // The status is returned unchecked, since several tests want the load to fail and read its
        // message.
        return DataManager::Instance().LoadConfig(s);
    }
    static std::vector<Ai> TwoAis() {
        // Behaviour 1 has a range of holds and may turn back. Behaviour 2 has equal bounds and
        // never turns back, which makes its results exact.
        return {{1, 90, 30, "500,1500", 1, "0,0"}, {2, 60, 20, "2000,2000", 0, "10,20"}};
    }
    // In soldiers, semicolons part the rings and commas the slots within one; typeAi has one entry
    // per ring. "1,2;3" with "1;2" puts slots 1 and 2 under behaviour 1 and slot 3 under behaviour
    // 2.
    static Tower Row(int id, std::string soldiers, std::string typeAi) {
        Tower t;
        t.id = id;
        t.chapter = 1;
        t.soldiers = std::move(soldiers);
        t.typeAi = std::move(typeAi);
        t.floorCounts = 4;
        t.floorHp = 30;
        t.needTime = 40;
        return t;
    }
    static DataManager& Dm() { return DataManager::Instance(); }
};

TEST_F(ConfigLoadTest, RingsAreSlotSetsWithTheirBehaviour) {
    ASSERT_TRUE(
        Load(TwoAis(), {Row(7, "1,1,2", "1"), Row(8, "1,2;3;4;5", "1;2;1;2"), Row(9, "", "")})
            .ok());
    auto a = Dm().GetTowerConfig(7);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->FirstSoldierConfig());
    // The slot given twice collapses, as the positions are a set. With a single ring in the text,
    // the second stays unset.
    EXPECT_EQ(a->FirstSoldierConfig()->posSet, (std::set<int>{1, 2}));
    EXPECT_EQ(a->FirstSoldierConfig()->soldierType, 1);
    EXPECT_EQ(a->FirstSoldierConfig()->aiConfig->ID(), 1);
    EXPECT_FALSE(a->SecondSoldierConfig());

    auto b = Dm().GetTowerConfig(8);
    ASSERT_TRUE(b->ThirdSoldierConfig());  // the fourth ring is ignored
    EXPECT_EQ(b->SecondSoldierConfig()->posSet, (std::set<int>{3}));
    EXPECT_EQ(b->SecondSoldierConfig()->aiConfig->ID(), 2);
    EXPECT_EQ(b->ThirdSoldierConfig()->posSet, (std::set<int>{4}));

    auto none = Dm().GetTowerConfig(9);
    EXPECT_FALSE(none->FirstSoldierConfig() || none->SecondSoldierConfig() ||
                 none->ThirdSoldierConfig());
    // Empty columns leave the configs unset, not set and empty, so a caller has to test them
    // before use.
    EXPECT_FALSE(none->type2SoldierConfig || none->type3SoldierConfig);
    EXPECT_EQ(none->floorCounts(), 4);
    EXPECT_EQ(none->needTime(), 40);
}

// Model 0 marks an empty place. In "1,0,2" the models 1 and 2 are kept, and model 2 takes the
// third position, 6, and the third speed, 30, not the second ones. Closing the gap before reading
// the other columns would shift both.
TEST_F(ConfigLoadTest, RingShieldsFillThreeGroupsAndSkipEmptyPlaces) {
    Tower t = Row(5, "1", "1");
    t.type2Model = "1,0,2;3";
    t.type2Pos = "4,5,6;7";
    t.type2Ai = "1;2";
    t.type2Speed = "10,0,30;40";
    ASSERT_TRUE(Load(TwoAis(), {t}).ok());
    auto c = Dm().GetTowerConfig(5);
    ASSERT_TRUE(c->type2SoldierConfig);
    const auto& g = *c->type2SoldierConfig;
    ASSERT_EQ(g[0].size(), 2u);
    EXPECT_EQ(g[0][0].model, 1);
    EXPECT_EQ(g[0][0].type3Angle, 4);
    EXPECT_EQ(g[0][0].selfSpeed, 10);
    EXPECT_EQ(g[0][1].model, 2);
    EXPECT_EQ(g[0][1].type3Angle, 6);  // the position at the model's own index
    EXPECT_EQ(g[0][1].selfSpeed, 30);
    EXPECT_EQ(g[0][1].soldierType, 2);
    ASSERT_EQ(g[1].size(), 1u);
    EXPECT_EQ(g[1][0].aiConfig->ID(), 2);
    // There are three groups whatever the text holds, so the third exists and is empty. The second
    // group is kept although this tower has a single guard ring.
    EXPECT_TRUE(g[2].empty());
}

struct SlipCase {
    const char* model;
    const char* pos;
    const char* ai;
    const char* speed;
    const char* message;
};

class RingShieldSlipTest : public ConfigLoadTest, public ::testing::WithParamInterface<SlipCase> {};

// A column with too few groups is logged and the load still succeeds, unlike a group with too few
// entries, which ends it. Group 0 was complete in all columns and stays; group 1 is dropped whole.
TEST_P(RingShieldSlipTest, LogsAndSkipsTheRemainingGroups) {
    const SlipCase& p = GetParam();
    Tower t = Row(12, "1", "1");
    t.type2Model = p.model;
    t.type2Pos = p.pos;
    t.type2Ai = p.ai;
    t.type2Speed = p.speed;
    ASSERT_TRUE(Load(TwoAis(), {t}).ok());
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Error), (std::vector<std::string>{p.message}));
    const auto& g = *Dm().GetTowerConfig(12)->type2SoldierConfig;  // stored with what was read
    EXPECT_EQ(g[0].size(), 1u);
    EXPECT_TRUE(g[1].empty());
}

// Two models in two groups, with one other column a group short in each case: positions, speeds,
// then behaviours.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingShieldSlipTest,
    ::testing::Values(
        SlipCase{"1;2", "4", "1;1", "0;0", " read tower Config type2 Soldier posArr error 12"},
        SlipCase{"1;2", "4;5", "1;1", "0", " read tower Config type2 Soldier speedArr error 12"},
        SlipCase{"1;2", "4;5", "1", "0;0", " read tower Config type2 Soldier aiArr error 12"}));

// In type3Pos semicolons part the shields and a comma parts radius from angle, so "5,90;7" is one
// full position and one without an angle. The first shield is kept, reading stops at the second,
// and the load goes on.
TEST_F(ConfigLoadTest, FreeShieldsStopAtAPositionWithoutAnAngle) {
    Tower t = Row(3, "", "");
    t.type3Model = "1,2";
    t.type3Pos = "5,90;7";
    t.type3Speed = "3,4";
    Tower plain = Row(4, "", "");
    // A lone 0 means no shields at all, so the config stays unset just as with an empty column.
    plain.type2Model = "0";
    plain.type3Model = "0";
    ASSERT_TRUE(Load(TwoAis(), {t, plain}).ok());
    const auto& shields = *Dm().GetTowerConfig(3)->type3SoldierConfig;
    ASSERT_EQ(shields.size(), 1u);
    EXPECT_EQ(shields[0].soldierType, 3);
    EXPECT_EQ(shields[0].model, 1);
    EXPECT_EQ(shields[0].type3Radius, 5);
    EXPECT_EQ(shields[0].type3Angle, 90);
    EXPECT_EQ(shields[0].selfSpeed, 3);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error,
                                 " read tower Config type 3 Soldier posArr error 3"));
    EXPECT_FALSE(Dm().GetTowerConfig(4)->type2SoldierConfig);
    EXPECT_FALSE(Dm().GetTowerConfig(4)->type3SoldierConfig);
}

// The row is made by a function, so a case can set as many columns as it needs; lambdas without
// captures fit the plain pointer. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct FatalCase {
    const char* name;
    Tower (*row)();
    const char* message;
};

Tower WithRings(const char* soldiers, const char* ai) {
    Tower t;
    // The tests look for this id in the message.
    t.id = 21;
    t.chapter = 2;
    t.soldiers = soldiers;
    t.typeAi = ai;
    return t;
}

class FatalRowTest : public ConfigLoadTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalRowTest, EndsTheLoadNamingTableAndRow) {
    // A good row is stored alongside the bad one, so the last checks can show that a failed load
    // leaves neither that tower nor its chapter list behind.
    engine::db::Status s = Load(TwoAis(), {Row(1, "1", "1"), GetParam().row()});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.kind(), engine::db::ErrorKind::Malformed);
    EXPECT_NE(s.message().find("table \"tower\", row with id 21"), std::string::npos)
        << s.message();
    EXPECT_NE(s.message().find(GetParam().message), std::string::npos) << s.message();
    // Nothing half-loaded stays behind.
    EXPECT_FALSE(Dm().GetTowerConfig(1));
    EXPECT_FALSE(Dm().GetTowerChaper(1));
}

// The first four cases break the guard rings, the next four the ring shields and the last two the
// free shields. Each message must name the column at fault. "1;" fails because the text after the
// semicolon is an empty slot, not a missing ring.
INSTANTIATE_TEST_SUITE_P(
    Cases, FatalRowTest,
    ::testing::Values(FatalCase{"SlotNotANumber", [] { return WithRings("1,x", "1"); },
                                "column \"soldiers\": \"x\" is not a whole number"},
                      FatalCase{"EmptyRing", [] { return WithRings("1;", "1;1"); },
                                "column \"soldiers\": \"\" is not a whole number"},
                      FatalCase{"UnknownAi", [] { return WithRings("1", "99"); },
                                "column \"typeAi\": no \"Ai\" row has ID 99"},
                      FatalCase{"RingWithoutAi", [] { return WithRings("1;2", "1"); },
                                "column \"typeAi\" has 1 entries"},
                      FatalCase{"ShieldPositionsShort",
                                [] {
                                    // Two models with one position inside the same group. Nothing
                                    // tells which model it belongs to, so this ends the load,
                                    // while a wholly missing group is only logged.
                                    Tower t = WithRings("1", "1");
                                    t.type2Model = "1,2";
                                    t.type2Pos = "3";
                                    t.type2Ai = "1";
                                    t.type2Speed = "0,0";
                                    return t;
                                },
                                "group 0 of column \"type2Pos\" has 1 entries"},
                      FatalCase{"ShieldSpeedsShort",
                                [] {
                                    Tower t = WithRings("1", "1");
                                    t.type2Model = "1,2";
                                    t.type2Pos = "3,4";
                                    t.type2Ai = "1";
                                    t.type2Speed = "0";
                                    return t;
                                },
                                "group 0 of column \"type2Speed\" has 1 entries"},
                      FatalCase{"FourShieldGroups",
                                [] {
                                    // The other shield columns stay empty, so the number of groups
                                    // has to be checked before they are read; otherwise the
                                    // missing positions would be logged instead.
                                    Tower t = WithRings("1", "1");
                                    t.type2Model = "1;1;1;1";
                                    return t;
                                },
                                "has 4 groups, more than three rings"},
                      FatalCase{"ShieldAiUnknown",
                                [] {
                                    Tower t = WithRings("1", "1");
                                    t.type2Model = "1";
                                    t.type2Pos = "1";
                                    t.type2Ai = "7";
                                    t.type2Speed = "0";
                                    return t;
                                },
                                "column \"type2Ai\": no \"Ai\" row has ID 7"},
                      FatalCase{"FreeShieldPositionsShort",
                                [] {
                                    // One position for two models ends the load, whereas a
                                    // position that is there but lacks its angle is logged.
                                    Tower t = WithRings("1", "1");
                                    t.type3Model = "1,2";
                                    t.type3Pos = "5,90";
                                    t.type3Speed = "0,0";
                                    return t;
                                },
                                "column \"type3Pos\" has 1 entries"},
                      FatalCase{"FreeShieldSpeedNotANumber",
                                [] {
                                    Tower t = WithRings("1", "1");
                                    t.type3Model = "1";
                                    t.type3Pos = "5,90";
                                    t.type3Speed = "fast";
                                    return t;
                                },
                                "column \"type3Speed\": \"fast\" is not a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite lets a number column hold text that it cannot convert, so the bad value reaches the load.
// The second part has a valid text column whose content is wrong: "500" is one bound where a
// minimum and a maximum are needed.
TEST_F(ConfigLoadTest, MalformedStoredRowsEndTheLoad) {
    engine::db::Status s =
        Load(TwoAis(), {Row(1, "1", "1")}, "UPDATE tower SET floorHp = 'lots' WHERE id = 1");
    EXPECT_EQ(s.kind(), engine::db::ErrorKind::Malformed);
    EXPECT_NE(s.message().find("table \"tower\", row 1: column \"floorHp\""), std::string::npos)
        << s.message();

    s = Load({{1, 90, 30, "500", 0, "0,0"}}, {});
    EXPECT_EQ(s.kind(), engine::db::ErrorKind::Malformed);
    EXPECT_NE(s.message().find("table \"Ai\", row with ID 1: column \"MaxSpeedDuration\""),
              std::string::npos)
        << s.message();
}

TEST_F(ConfigLoadTest, LevelsListTheirTowersAscendingAndLaterAiRowsWin) {
    std::vector<Ai> ais = TwoAis();
    // The Ai table accepts a second row with the same ID, and the later one must win both in
    // direct lookups and in the rings that refer to it: 45 instead of 90.
    ais.push_back({1, 45, 15, "100,200", 0, "0,0"});  // replaces the first row with ID 1
    // Inserted as 30, 10, 20 and expected back as 10, 20, 30. Row 5 keeps chapter 1, which shows
    // that towers are grouped by chapter.
    Tower a = Row(30, "1", "1"), b = Row(10, "1", "1"), c = Row(20, "1", "2");
    a.chapter = b.chapter = c.chapter = 2;
    ASSERT_TRUE(Load(ais, {a, b, c, Row(5, "", "")}).ok());
    // Rows are stored by key; ask for the fighting order directly as well.
    EXPECT_EQ(Dm().GetTowerChaper(2), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Dm().GetTowerChaper(1), (std::vector<int>{5}));
    // Unknown keys give an empty result and not an error, for chapters as well as for towers and
    // items.
    EXPECT_FALSE(Dm().GetTowerChaper(3));
    EXPECT_EQ(Dm().GetAiConfig(1)->MaxSpeed(), 45);
    EXPECT_EQ(Dm().GetTowerConfig(10)->FirstSoldierConfig()->aiConfig->MaxSpeed(), 45);
    EXPECT_FALSE(Dm().GetTowerConfig(11));
    EXPECT_FALSE(Dm().GetItemConfig(1));
}

// Bounds are stored in milliseconds but the draw comes back in seconds: "500,1500" gives 0.5 up
// to, but not including, 1.5, in whole milliseconds.
TEST_F(ConfigLoadTest, BehavioursDrawHoldsAndTurnsFromTheirRows) {
    ASSERT_TRUE(Load(TwoAis(), {}).ok());
    auto ai = Dm().GetAiConfig(1);
    EXPECT_EQ(ai->maxSpeedDurationMin, 500);
    EXPECT_EQ(ai->maxSpeedDurationMax, 1500);
    EXPECT_EQ(ai->staticTimeMax, 0);
    bool back = false, onward = false;
    // The draws are random, so the range is checked on many of them, and isBack 1 has to give both
    // answers somewhere among the 200.
    for (int i = 0; i < 200; ++i) {
        const float s = ai->RandomSpeedDurationMillSeconds();
        EXPECT_GE(s, 0.5f);
        EXPECT_LT(s, 1.5f);
        EXPECT_NEAR(s * 1000, std::round(s * 1000), 1e-3);
        (ai->NeedBack() ? back : onward) = true;
    }
    EXPECT_TRUE(back && onward);

    auto fixed = Dm().GetAiConfig(2);
    // 2000 to 2000 leaves nothing to draw below the upper bound, so equal bounds must return the
    // bound itself, 2 s.
    EXPECT_FLOAT_EQ(fixed->RandomSpeedDurationMillSeconds(), 2.0f);  // equal bounds
    EXPECT_EQ(fixed->staticTimeMin, 10);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(fixed->NeedBack());  // isBack 0

    // Unlike a missing tower, a missing behaviour is also logged as an error.
    EXPECT_FALSE(Dm().GetAiConfig(3));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no behaviour with ID 3"));
}

}  // namespace

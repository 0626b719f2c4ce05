// The JSON holders: parsing by exact key, defaults for absent keys, broken documents, lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "game/framework/LanguageData.h"
#include "game/framework/OffLineData.h"
#include "game/framework/SettlementProbabilityData.h"

using namespace Quorl_Framework;

namespace {

class JsonHoldersTest : public engine::test::EngineTest {
  protected:
    template <class Holder>
    static void Fill(Holder& holder, const std::string& text) {
        std::string error;
        // A failed ASSERT leaves only this function and not the test that called it, so the
        // message carries the parser's error to explain what fails later.
        ASSERT_TRUE(holder.SetData(text, error)) << error;
    }
};

TEST_F(JsonHoldersTest, LanguageLookupsByKeyAndPosition) {
    auto& data = LanguageData::Instance();
    // The id "a" occurs twice and one key is unknown: both records are kept, the lookup returns
    // the first, and the extra key does no harm.
    Fill(data, R"({"datas": [{"id": "a", "en": "first"}, {"id": "b"}, {"id": "a", "en": "second"}],
                   "comment": "ignored"})");
    ASSERT_EQ(data.GetLength(), 3);
    // Written as std::string to choose the text overload, as there is another for int.
    ASSERT_NE(data.GetDataFromId(std::string("a")), nullptr);
    EXPECT_EQ(data.GetDataFromId(std::string("a"))->en, "first");
    EXPECT_EQ(data.GetDataFromId(std::string("A")), nullptr);
    EXPECT_EQ(data.GetDataFromId(std::string("missing")), nullptr);
    EXPECT_EQ(data.GetDataFromIndex(1)->id, "b");
    EXPECT_EQ(data.GetDataFromIndex(1)->zh_cn, "");
    // Positions run from 0 to 2 here; one step outside on either side gives null and not an error.
    EXPECT_EQ(data.GetDataFromIndex(-1), nullptr);
    EXPECT_EQ(data.GetDataFromIndex(3), nullptr);

    // These records have text ids, so the int overload finds nothing and logs that it is not
    // implemented.
    EXPECT_EQ(data.GetDataFromId(1), nullptr);
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Error),
              std::vector<std::string>{"LanguageData.GetDataFromId(int) is not implemented"});
}

TEST_F(JsonHoldersTest, OffLineLooksUpByTheIdKey) {
    auto& data = OffLineData::Instance();
    // The ids are out of order on purpose: counted by position from one, 1 would mean the record
    // with time 7, while the id key leads to time 10.
    Fill(data, R"({"datas": [{"id": 3, "time": 7}, {"id": 1, "time": 10, "timeDiamond": 5}]})");
    const OffLineDataSeria* one = data.GetDataFromId(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->time, 10);
    EXPECT_EQ(one->timeDiamond, 5);
    EXPECT_EQ(one->timeLimit, 0);  // absent: the default
    EXPECT_EQ(data.GetDataFromId(3)->time, 7);
    EXPECT_EQ(data.GetDataFromId(2), nullptr);
    // No conversion takes place: "1" does not find the record with id 1.
    EXPECT_EQ(data.GetDataFromId(std::string("1")), nullptr);
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Error),
              std::vector<std::string>{"OffLineData.GetDataFromId(string) is not implemented"});
}

TEST_F(JsonHoldersTest, WheelSectorsArePositionsNotIdKeys) {
    auto& data = SettlementProbabilityData::Instance();
    // The id values contradict the positions, so each lookup shows which of the two is used: 1
    // means the first record, whose id is 9.
    Fill(data, R"({"datas": [{"id": 9, "multipleRate": 2, "probability": 60},
                             {"id": 1, "multipleRate": 5, "probability": 40}]})");
    ASSERT_NE(data.GetDataFromId(1), nullptr);
    EXPECT_EQ(data.GetDataFromId(1)->id, 9);
    EXPECT_EQ(data.GetDataFromId(2)->multipleRate, 5);
    // Two records allow 1 and 2 only. INT32_MIN is included because taking one from it to get an
    // index would overflow.
    for (int id : {0, -1, 3, INT32_MIN})
        EXPECT_EQ(data.GetDataFromId(id), nullptr) << id;
    EXPECT_EQ(data.GetDataFromId(std::string("1")), nullptr);
}

TEST_F(JsonHoldersTest, AbsentKeysKeepDefaults) {
    auto& wheel = SettlementProbabilityData::Instance();
    // A null value counts as absent, so the second record ends up with the same zeros as an empty
    // one.
    Fill(wheel, R"({"datas": [{}, {"probability": null}]})");
    ASSERT_EQ(wheel.GetLength(), 2);
    EXPECT_EQ(wheel.GetDataFromIndex(1)->id, 0);
    EXPECT_EQ(wheel.GetDataFromIndex(1)->probability, 0);
    // Without "datas" the document is still accepted, and it replaces the two held records with
    // none.
    Fill(wheel, "{}");
    EXPECT_EQ(wheel.GetLength(), 0);
}

TEST_F(JsonHoldersTest, BrokenDocumentsAreRefusedAndKeepTheHeldOne) {
    struct Case {
        const char* text;
        const char* reason;  // part of the error
    };
    // Goes from the outside in: text, root, list, record, field. In the pair of ids the first
    // record is fine and the second spoils the whole document. 2147483648 and -2147483649 each lie
    // one step outside the 32-bit range, and 1.5 is refused, not rounded.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"datas": [)", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"datas": {}})", "\"datas\" is not a list"},
        {R"({"datas": [1]})", "datas[0]: is not an object"},
        {R"({"datas": [{"id": 1}, {"id": "2"}]})", "datas[1]: \"id\" is not a 32-bit integer"},
        {R"({"datas": [{"id": 1, "time": 1.5}]})", "\"time\" is not a 32-bit integer"},
        {R"({"datas": [{"id": 1, "time": 2147483648}]})", "\"time\" is not a 32-bit integer"},
        {R"({"datas": [{"id": 1, "time": -2147483649}]})", "\"time\" is not a 32-bit integer"},
    };
    auto& data = OffLineData::Instance();
    // The smallest 32-bit value must still be accepted, and as no refused document contains it, it
    // also marks the held record.
    Fill(data, R"({"datas": [{"id": 1, "time": -2147483648}]})");
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(data.SetData(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        // Some refused documents have a readable record with id 1, so both length and time are
        // checked to catch a partial takeover.
        ASSERT_EQ(data.GetLength(), 1) << c.text;
        EXPECT_EQ(data.GetDataFromId(1)->time, INT32_MIN);
    }
    std::string error;
    EXPECT_FALSE(LanguageData::Instance().SetData(R"({"datas": [{"en": 5}]})", error));
    // Compared whole, unlike the cases above: the message names the record's position, the key and
    // the expected kind.
    EXPECT_EQ(error, "datas[0]: \"en\" is not a text");
}

TEST_F(JsonHoldersTest, HoldersStartEmptyAfterAReset) {
    Fill(LanguageData::Instance(), R"({"datas": [{"id": "a"}]})");
    engine::ResetAll();
    // The holder is fetched again through Instance() and not through a reference kept from before
    // the reset.
    EXPECT_EQ(LanguageData::Instance().GetLength(), 0);
}

}  // namespace

/*
 * Checks how Parse, Dump and NestingDepth treat awkward text. Parse reports failure as a false
 * result plus a message, refuses nesting past 200 levels and takes comments only on request. Dump
 * replaces bytes that are not UTF-8, so its output can be parsed again.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::JsonText::Dump;
using engine::JsonText::NestingDepth;
using engine::JsonText::Parse;

TEST(JsonText, EveryParserFailureIsAMessage) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // 1e400 is past the largest double, about 1.8e308, hence the overflow. The last text is
    // unclosed too, yet the depth message is the one expected.
    const std::vector<Case> cases = {
        {R"({"a": 1e400})", "number overflow"},
        {R"({"a": -1e400})", "number overflow"},
        {"{\"a\": \"\xff\"}", "ill-formed UTF-8"},
        {"{\"a\": 1", "parse error"},
        {"", "parse error"},
        {std::string(200000, '[') + std::string(200000, ']'), "nested deeper than 200 levels"},
        {std::string(100000, '{'), "nested deeper than"},  // torn as well as deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        nlohmann::json out;
        std::string error;
        EXPECT_FALSE(Parse(c.text, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(JsonText, DepthIsCountedOutsideStringsOnly) {
    EXPECT_EQ(NestingDepth(R"({"a": [[1], {"b": []}]})"), 4);
    // Only the outer bracket counts. The escaped quote must not end its string, or the three
    // brackets after it would be counted.
    EXPECT_EQ(NestingDepth(R"(["[[[[", "\"[[[", "{"])"), 1);
    EXPECT_EQ(NestingDepth("]]]}"), 0);
    const std::string atLimit = std::string(200, '[') + std::string(200, ']');
    nlohmann::json out;
    std::string error;
    EXPECT_TRUE(Parse(atLimit, out, error)) << error;
    EXPECT_FALSE(Parse("[" + atLimit + "]", out, error));
}

TEST(JsonText, CommentsOnlyWhereAllowed) {
    nlohmann::json out;
    std::string error;
    const std::string text = "// a note\n{\"a\": 2}";
    EXPECT_FALSE(Parse(text, out, error));
    ASSERT_TRUE(Parse(text, out, error, {.allowComments = true})) << error;
    EXPECT_EQ(out.at("a"), 2);
}

TEST(JsonText, TextThatIsNotUtf8IsReplacedWhenWritten) {
    nlohmann::json j = {{"name", std::string("ab\xff\xfe") + "c"}};
    // Each stray byte becomes its own U+FFFD (EF BF BD). The literal is split before c because the
    // hex escape would otherwise take that letter as another digit.
    EXPECT_EQ(Dump(j),
              "{\"name\":\"ab\xef\xbf\xbd\xef\xbf\xbd"
              "c\"}");
    nlohmann::ordered_json torn = {{"line", std::string("{\"event\":\"\xe6\x97")}};
    const std::string text = Dump(torn, 2);
    nlohmann::json back;
    std::string error;
    ASSERT_TRUE(Parse(text, back, error)) << error;  // what was written reads back
    // E6 97 begins a three-byte character that was cut off; the pair gives a single replacement.
    EXPECT_EQ(back.at("line").get<std::string>(), "{\"event\":\"\xef\xbf\xbd");
}

}  // namespace

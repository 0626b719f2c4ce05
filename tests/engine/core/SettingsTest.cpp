#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace {

class SettingsTest : public engine::test::EngineTest {};

// A number that is no int keeps the fallback instead of wrapping (or being undefined).
TEST_F(SettingsTest, IntsOnlyFromNumbersThatFit) {
    struct Case {
        std::string text;
        int expected;
    };
    const std::vector<Case> cases = {
        {"12", 12},         {"-7", -7},          {"2.7", 2},    {"2147483647", 2147483647},
        {"3000000000", 99}, {"-3000000000", 99}, {"1e300", 99}, {"-1e300", 99},
        {"1e400", 99},      {"ten", 99}};
    for (const Case& c : cases) {
        engine::Settings::Override("ads.seed", c.text);
        EXPECT_EQ(engine::Settings::GetInt("ads.seed", 99), c.expected) << c.text;
    }
}

TEST_F(SettingsTest, TextsOfNumbersAndObjectsAreWrittenBackAsJson) {
    engine::Settings::Override("app.version", "1e400");  // no JSON number: kept as the text
    EXPECT_EQ(engine::Settings::GetString("app.version"), "1e400");
    engine::Settings::Override("app.version", "2.5");
    EXPECT_EQ(engine::Settings::GetString("app.version"), "2.5");
}

}  // namespace

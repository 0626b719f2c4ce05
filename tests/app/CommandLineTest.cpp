#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace gapshot {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    auto r =
        ParseCommandLine({"--headless",   "--frames", "120",     "--seconds", "2.5",
                          "--autoplay",   "--levels", "1-50",    "--script",  "s.json",
                          "--screenshot", "a.png",    "--after", "4",         "--data-dir",
                          "/tmp/d",       "--assets", "as",      "--set",     "ads.fillRate=0.5",
                          "--seed",       "7"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.levels, "1-50");
    EXPECT_EQ(o.script, "s.json");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(o.after, 4.0);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "as");
    ASSERT_EQ(o.settings.size(), 1u);
    EXPECT_EQ(o.settings[0].first, "ads.fillRate");
    EXPECT_EQ(o.settings[0].second, "0.5");
    EXPECT_EQ(o.seed, 7u);
}

TEST(CommandLineTest, BadArgumentsGetAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a frame count"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a frame count"},
        {{"--frames", "-3"}, "--frames: \"-3\" is not a frame count"},
        {{"--after", "soon"}, "--after: \"soon\" is not a number of seconds"},
        {{"--seconds", "-1"}, "--seconds: \"-1\" is not a number of seconds"},
        {{"--set", "novalue"}, "--set: \"novalue\" is not KEY=VALUE"},
        {{"--set", "=x"}, "--set: \"=x\" is not KEY=VALUE"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--script", ""}, "--script needs a value"},
        {{"--levels", "1-5"}, "--levels goes with --autoplay"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
}

TEST(CommandLineTest, NoArgumentsOpensTheWindow) {
    auto r = ParseCommandLine({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.help);
}

}  // namespace
}  // namespace gapshot

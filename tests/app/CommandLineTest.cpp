/*
 * Feeds argument lists straight to ParseCommandLine and compares what comes back, so no process or
 * window is started. The result carries an error text beside the options: it is empty when the
 * list was accepted, and a refused list is judged by its message alone. Messages are compared
 * whole, so a changed wording or limit in the parser has to be changed here as well.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace gapshot {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    // The list starts with an option, not with a program name. Flags stand next to options with
    // values, so a flag that wrongly took a value would swallow its neighbour.
    auto r =
        ParseCommandLine({"--headless",   "--frames", "120",     "--seconds", "2.5",
                          "--autoplay",   "--levels", "1-50",    "--script",  "s.json",
                          "--screenshot", "a.png",    "--after", "4",         "--data-dir",
                          "/tmp/d",       "--assets", "as",      "--set",     "ads.fillRate=0.5",
                          "--seed",       "7"});
    // A refused list must end the test here, since seconds is dereferenced below.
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
    // Asserted, because settings[0] below would read past the end of an empty list.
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
    // The two upper limits agree at 60 frames a second: 86400 * 60 = 5184000.
    const std::string frames = "is not a frame count from 0 to 5184000";
    const std::string seconds = "is not a number of seconds from 0 to 86400";
    const std::string levels = "--levels wants A-B with 1 <= A <= B <= 9999, not ";
    const std::string report =
        "--report plays the levels itself: no --autoplay, --script or --screenshot";
    // Several rows sit just past a limit: 5184001 is one frame too many, and 4294967296 is 2^32,
    // one more than 32 unsigned bits hold. 1e300 is a finite double far out of range, while 1e400
    // is too large for a double at all. "nan" needs its own row because it compares false with
    // both bounds, so a test for "below 0 or above 86400" would let it through.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a frame count"},
        {{"--frames", "ten"}, "--frames: \"ten\" " + frames},
        {{"--frames", "-3"}, "--frames: \"-3\" " + frames},
        {{"--frames", "99999999999"}, "--frames: \"99999999999\" " + frames},
        {{"--frames", "5184001"}, "--frames: \"5184001\" " + frames},
        {{"--after", "soon"}, "--after: \"soon\" " + seconds},
        {{"--seconds", "-1"}, "--seconds: \"-1\" " + seconds},
        {{"--seconds", "inf"}, "--seconds: \"inf\" " + seconds},
        {{"--seconds", "nan"}, "--seconds: \"nan\" " + seconds},
        {{"--after", "1e300"}, "--after: \"1e300\" " + seconds},
        {{"--seconds", "1e400"}, "--seconds: \"1e400\" " + seconds},
        {{"--set", "novalue"}, "--set: \"novalue\" is not KEY=VALUE"},
        {{"--set", "=x"}, "--set: \"=x\" is not KEY=VALUE"},
        {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a number"},
        {{"--size", "900"}, "--size: \"900\" is not WxH with sides from 100 to 16384"},
        {{"--size", "50x900"}, "--size: \"50x900\" is not WxH with sides from 100 to 16384"},
        {{"--size", "900x99999"}, "--size: \"900x99999\" is not WxH with sides from 100 to 16384"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--script", ""}, "--script needs a value"},
        {{"--levels", "1-5"}, "--levels goes with --autoplay or --report"},
        {{"--report", "out", "--autoplay"}, report},
        {{"--report", "out", "--script", "s.json"}, report},
        {{"--report", "out", "--levels", "0-3"}, levels + "\"0-3\""},
        {{"--autoplay", "--levels", "5-2"}, levels + "\"5-2\""},
        {{"--autoplay", "--levels", "0-3"}, levels + "\"0-3\""},
        {{"--autoplay", "--levels", "1-10000"}, levels + "\"1-10000\""},
        {{"--autoplay", "--levels", "1-99999999999"}, levels + "\"1-99999999999\""},
        {{"--autoplay", "--levels", "a-b"}, levels + "\"a-b\""},
        {{"--autoplay", "--levels", "3-"}, levels + "\"3-\""},
    };
    // The last argument names the failing row, so each row needs at least one. EXPECT lets the
    // remaining rows run after a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.back();
}

TEST(CommandLineTest, LevelsAndTheirDefault) {
    EXPECT_EQ(ParseCommandLine({"--autoplay"}).options.levelRange.last, 1);
    // 9999 is the largest level the error text allows, so this also proves that the upper limit is
    // inclusive.
    const auto r = ParseCommandLine({"--autoplay", "--levels", "4-9999"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.levelRange.first, 4);
    EXPECT_EQ(r.options.levelRange.last, 9999);
    EXPECT_EQ(ParseCommandLine({"--autoplay", "--levels", "7"}).options.levelRange.first, 7);
    // A report covers the whole level design unless told otherwise.
    const auto report = ParseCommandLine({"--report", "out"});
    ASSERT_EQ(report.error, "");
    EXPECT_EQ(report.options.report, "out");
    // The default range depends on the mode: it ends at level 300 for a report, but at level 1 for
    // --autoplay alone.
    EXPECT_EQ(report.options.levelRange.first, 1);
    EXPECT_EQ(report.options.levelRange.last, 300);
}

TEST(CommandLineTest, NoArgumentsOpensTheWindow) {
    auto r = ParseCommandLine({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.help);
}

}  // namespace
}  // namespace gapshot

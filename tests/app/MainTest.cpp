// The command line through the real binary: a bad one exits 2 with the usage text and leaves
// nothing behind; --version and --verbose do what they say.
#include <gtest/gtest.h>

#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Runs the real binary once per argument list and judges it from outside, by exit code, the two
// output streams and the data folder. Refusals are looked for on the error stream, the version on
// standard output. Expected texts are matched as substrings, so wording around them may change
// without breaking a test.
class CommandLine : public TempDirTest {};

TEST_F(CommandLine, BadValuesExitTwoWithTheUsageAndCreateNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--autoplay", "--levels", "5-2"}, "--levels wants A-B with 1 <= A <= B <= 9999"},
        {{"--autoplay", "--levels", "0"}, "--levels wants A-B"},
        {{"--seconds", "inf"}, "--seconds: \"inf\" is not a number of seconds"},
        {{"--frames", "1e9"}, "--frames: \"1e9\" is not a frame count"},
        {{"--set", "ads.nope=1"}, "there is no setting \"ads.nope\"; the settings are: ads.appKey"},
        {{"--autoplay"}, "--autoplay runs with --headless"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--data-dir", (dir / "data").string()};
        // Only the lone --autoplay case goes without --headless, since its message is about that
        // missing flag. With --levels the list has three entries, so the flag is added and the
        // range check is what gets reported.
        if (c.args[0] != "--autoplay" || c.args.size() > 1) args.push_back("--headless");
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = RunGapshot(args);
        EXPECT_EQ(o.code, 2) << c.args.back();
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("usage: gapshot"), std::string::npos) << o.err;
        // The test itself never creates this subfolder, so finding it would mean the refused run
        // did.
        EXPECT_FALSE(fs::exists(dir / "data")) << c.args.back();
    }
}

TEST_F(CommandLine, UnknownSettingNamesTheKnownOnes) {
    const Outcome o = RunGapshot({"--headless", "--set", "nope=1", "--data-dir", dir.string()});
    EXPECT_EQ(o.code, 2);
    for (const char* key : {"app.version", "ads.videoSeconds", "publisher.isEurope"})
        EXPECT_NE(o.err.find(key), std::string::npos) << key << " in " << o.err;
}

TEST_F(CommandLine, Version) {
    const Outcome o = RunGapshot({"--version"});
    EXPECT_EQ(o.code, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(o.out.rfind("gapshot ", 0), 0u) << o.out;
    // The bare name, space and newline are 9 characters; a tenth means some version text was
    // printed.
    EXPECT_GT(o.out.size(), std::string("gapshot \n").size());
}

// The database copy's "Final PATH" line is a debug line: only --verbose prints it.
TEST_F(CommandLine, DebugLinesOnlyWhenVerbose) {
    const std::vector<std::string> run{"--headless", "--frames", "30", "--data-dir",
                                       (dir / "data").string()};
    const Outcome quiet = RunGapshot(run);
    // Stop here on a failed run, as one that ended early would also lack the line and pass the
    // next check for nothing.
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("Final PATH"), std::string::npos) << quiet.err;
    // Same folder and frames as the quiet run, so the flag is the only argument that differs; the
    // line must appear on this second start too.
    std::vector<std::string> verbose = run;
    verbose.push_back("--verbose");
    const Outcome loud = RunGapshot(verbose);
    ASSERT_EQ(loud.code, 0) << loud.err;
    EXPECT_NE(loud.err.find("Final PATH"), std::string::npos) << loud.err;
}

}  // namespace
}  // namespace apptest

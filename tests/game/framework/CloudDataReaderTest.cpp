/*
 * Checks where the game's cloud settings come from: the cloud's text if it parses, otherwise the
 * packaged JSON copy, and no value but an error if that fails as well. CloudAnswers installs a
 * content source that records each request in asked, and ExpectPackaged recognises the packaged
 * copy by its values. Log levels tell the outcomes apart: an absent cloud copy is silent, a
 * malformed one is a warning, and an unusable packaged copy is an error.
 */
#include "game/framework/CloudDataReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "JsonTestAssets.h"
#include "engine/testing/Harness.h"

using Script::Data::CloudDataReader;
using Script::Data::GameCloudData;

namespace {

class CloudDataReaderTest : public engine::test::EngineTest {
  protected:
    // The cloud answers `content` for "td_CloudData" and remembers what was asked.
    void CloudAnswers(std::optional<std::string> content) {
        // The source holds its own copy of content but only a pointer to the fixture, so it may be
        // called only while the fixture lives.
        CloudDataReader::SetContentSource([this, content](const std::string& file) {
            asked.push_back(file);
            return content;
        });
    }
    std::vector<std::string> asked;
};

// The packaged copy in the shipped assets.
void ExpectPackaged(const std::optional<GameCloudData>& d) {
    // Stops this helper before the dereferences below if nothing was read.
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->C_MidInterSwitch, 1);
    EXPECT_EQ(d->C_WinInterSwitch, 1);
    EXPECT_EQ(d->C_InterStartLevel, 1);
    EXPECT_EQ(d->C_InterTimeCd, 40);
    EXPECT_EQ(d->C_RatePanelLevel, 10);
    EXPECT_EQ(d->C_VersionB, 0);
}

TEST_F(CloudDataReaderTest, PrefersTheCloudCopyAndKeepsDefaultsForAbsentKeys) {
    // The four values given differ from the packaged 1, 1, 10 and 1, so they can only have come
    // from the cloud. The unknown key must be ignored and not make the file malformed.
    CloudAnswers(R"({"C_MidInterSwitch": 0, "C_InterStartLevel": 4, "C_RatePanelLevel": 20,
                     "C_WinInterSwitch": 0, "unknown": "x"})");
    std::optional<GameCloudData> d = CloudDataReader::Read();
    EXPECT_EQ(asked, std::vector<std::string>{"td_CloudData"});
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->C_MidInterSwitch, 0);
    EXPECT_EQ(d->C_WinInterSwitch, 0);
    EXPECT_EQ(d->C_InterStartLevel, 4);
    EXPECT_EQ(d->C_RatePanelLevel, 20);
    EXPECT_EQ(d->C_InterTimeCd, 40);  // absent
    EXPECT_EQ(d->C_VersionB, 0);      // absent
}

TEST_F(CloudDataReaderTest, FallsBackToThePackagedCopy) {
    // Must come before the first CloudAnswers, which installs a source. The three reads cover no
    // source, an empty text and no text at all.
    ExpectPackaged(CloudDataReader::Read());  // no source installed
    CloudAnswers(std::string());
    ExpectPackaged(CloudDataReader::Read());
    CloudAnswers(std::nullopt);
    ExpectPackaged(CloudDataReader::Read());
    // Two requests for three reads, since the first had no source to ask.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Warning).empty());
}

TEST_F(CloudDataReaderTest, ABrokenCloudCopyIsWarnedAboutAndReplacedByThePackagedOne) {
    // One bad value rejects the whole cloud file; its other settings are not mixed with the
    // packaged ones.
    CloudAnswers(R"({"C_InterTimeCd": "soon"})");
    ExpectPackaged(CloudDataReader::Read());
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "The cloud file \"td_CloudData\" is malformed (\"C_InterTimeCd\" is not a 32-bit "
                  "integer); using the packaged \"JsonData/td_CloudData\""});
}

// Whatever the cloud holds, the game starts on the packaged copy and the warning says why.
TEST_F(CloudDataReaderTest, HostileCloudCopiesFallBackToThePackagedOne) {
    struct Case {
        std::string text;
        std::string reason;  // part of the warning
    };
    // 1e400 is beyond the range of a double. 4294967296 is 2^32, which would turn into a
    // harmless-looking 0 if it were cut to 32 bits. The byte 0xff cannot occur in UTF-8. The
    // 200000 nested brackets have to be refused by a depth limit, since a parser that recursed
    // into them could exhaust the stack.
    const std::vector<Case> cases = {
        {R"({"C_InterTimeCd": 1e400})", "number overflow"},
        {R"({"C_InterTimeCd": 1.5})", "\"C_InterTimeCd\" is not a 32-bit integer"},
        {R"({"C_VersionB": 4294967296})", "\"C_VersionB\" is not a 32-bit integer"},
        {R"({"C_RatePanelLevel": [1]})", "\"C_RatePanelLevel\" is not a 32-bit integer"},
        {"[1, 2]", "not a JSON object"},
        {"{\"C_VersionB\": \"\xff\"}", "invalid"},
        {std::string(200000, '[') + std::string(200000, ']'), "nested deeper than"},
    };
    for (const Case& c : cases) {
        // The last text is 400000 characters long, so the trace shows only its beginning.
        SCOPED_TRACE(c.text.substr(0, 40));
        // Without this the warnings of earlier cases would add up and the count of one below would
        // fail.
        h.log().Clear();
        CloudAnswers(c.text);
        ExpectPackaged(CloudDataReader::Read());
        const auto warnings = h.log().Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

TEST_F(CloudDataReaderTest, AMissingOrBrokenPackagedCopyIsAnErrorNamingIt) {
    // The scratch assets stand in for the shipped ones and start without td_CloudData. No content
    // source is installed, so Read goes straight to the packaged copy, first missing and then cut
    // off in the middle.
    gapshot_test::ScratchAssets assets;
    EXPECT_FALSE(CloudDataReader::Read().has_value());
    EXPECT_EQ(CloudDataReader::LastError(),
              "The JSON resource \"JsonData/td_CloudData\" is missing");
    assets.Write("td_CloudData", "{\"C_VersionB\": ");
    EXPECT_FALSE(CloudDataReader::Read().has_value());
    // rfind with position 0 matches only at the start of the text, so the parser's own details may
    // follow freely.
    EXPECT_EQ(CloudDataReader::LastError().rfind(
                  "The JSON resource \"JsonData/td_CloudData\" is malformed: not valid JSON", 0),
              0u)
        << CloudDataReader::LastError();
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Error).size(), 2u);
}

TEST_F(CloudDataReaderTest, CopiesEverySettingToItsNamesake) {
    // Six different numbers are used so that two settings copied into each other's place would
    // show.
    GameCloudData from;
    ASSERT_TRUE([&] {
        std::string error;
        return from.Parse(R"({"C_MidInterSwitch": 11, "C_WinInterSwitch": 12,
                              "C_InterStartLevel": 13, "C_InterTimeCd": 14,
                              "C_RatePanelLevel": 15, "C_VersionB": 16})",
                          error);
    }());
    // This type has nothing in common with GameCloudData but its member names, so CopyTo has to
    // work for any type with these members.
    struct Settings {
        int C_MidInterSwitch = 0, C_WinInterSwitch = 0, C_InterStartLevel = 0, C_InterTimeCd = 0,
            C_RatePanelLevel = 0, C_VersionB = 0;
    } to;
    from.CopyTo(to);
    EXPECT_EQ(std::vector<int>({to.C_MidInterSwitch, to.C_WinInterSwitch, to.C_InterStartLevel,
                                to.C_InterTimeCd, to.C_RatePanelLevel, to.C_VersionB}),
              std::vector<int>({11, 12, 13, 14, 15, 16}));
}

}  // namespace

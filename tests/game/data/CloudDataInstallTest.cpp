/*
 * Checks which source DataManager takes its cloud settings from: the packaged copy, a given
 * content source, or its own values when neither can be read. SetUp installs the reader that
 * LoadCloudData uses. Settings flattens the six values into one list, so a test can compare them
 * all at once.
 */
#include "game/data/CloudDataInstall.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "tests/game/framework/JsonTestAssets.h"

using Script::Data::CloudDataReader;
using Script::Data::DataManager;

namespace {

std::vector<int> Settings(const DataManager& m) {
    return {m.C_MidInterSwitch, m.C_WinInterSwitch, m.C_InterStartLevel,
            m.C_InterTimeCd,    m.C_RatePanelLevel, m.C_VersionB};
}

class CloudDataInstallTest : public engine::test::EngineTest {
  protected:
    void SetUp() override { Script::Data::InstallCloudDataReader(); }
    DataManager& manager = DataManager::Instance();
    // In the order of Settings. The third and fourth values differ from the packaged 1 and 40, so
    // a load that did nothing is noticed.
    const std::vector<int> own{1, 1, 2, 20, 10, 0};
};

TEST_F(CloudDataInstallTest, DataManagerTakesThePackagedSettings) {
    ASSERT_EQ(Settings(manager), own);
    manager.LoadCloudData();
    EXPECT_EQ(Settings(manager), (std::vector<int>{1, 1, 1, 40, 10, 0}));
}

// Keys left out take the record's defaults, not the manager's values: the start level becomes 1,
// not 2.
TEST_F(CloudDataInstallTest, DataManagerTakesTheCloudSettingsWithRecordDefaults) {
    CloudDataReader::SetContentSource([](const std::string&) -> std::optional<std::string> {
        return R"({"C_WinInterSwitch": 0, "C_InterTimeCd": 90, "C_VersionB": 7})";
    });
    manager.LoadCloudData();
    EXPECT_EQ(Settings(manager), (std::vector<int>{1, 0, 1, 90, 10, 7}));
}

TEST_F(CloudDataInstallTest, WithoutAnyUsableCopyDataManagerKeepsItsOwnValues) {
    gapshot_test::ScratchAssets assets;
    manager.LoadCloudData();
    EXPECT_EQ(Settings(manager), own);
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Error),
              std::vector<std::string>{"The JSON resource \"JsonData/td_CloudData\" is missing"});
}

}  // namespace

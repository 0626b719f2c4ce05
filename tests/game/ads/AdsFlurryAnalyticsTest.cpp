/*
 * Follows a rewarded video's reports through the default analytics down to the Java calls that
 * CallRecorder captures. The scripted network plays the video and closes it early, and the test
 * then reads the event names back from the recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestFixture.h"
#include "engine/android/CallRecorder.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/publisher/TarnwickSDK.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/PublisherStandIns.h"

using namespace Script::Utils;

namespace {

class DefaultAnalyticsTest : public test::AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The base SetUp has just installed a recording analytics object; this must come after it
        // to put the default back.
        AdsSeams::UseAnalytics(nullptr);
        plugins::RegisterAndroidFrameworkStandIns();
        plugins::RegisterPublisherStandIns();
        TarnwickSDK::Core();
        engine::CallRecorder::Start();
    }
    static std::vector<std::string> FlurryEvents() {
        std::vector<std::string> out;
        // The event name is the first argument. Describe puts quotes round text, hence the escaped
        // quotes in the expected list.
        for (const auto& c : engine::CallRecorder::Calls("logByFlurry"))
            if (!c.args.empty()) out.push_back(c.args[0].Describe());
        return out;
    }
};

TEST_F(DefaultAnalyticsTest, ReportsGoThroughFlurryToolsUnlessOthersAreInstalled) {
    auto& manager = ShowRewardedVideoManager2::Instance();
    ads->MakeVideoReady();
    manager.ShowAdVideo(REWARD_TYPE::RELIVE);
    h.Step();
    ads->CloseVideoEarly();
    h.Step();
    // The middle event is the mirror of the RESURRECTION content report; the other two are events
    // logged by name.
    EXPECT_EQ(FlurryEvents(),
              (std::vector<std::string>{"\"PLAY_REWARDED_VIDEO\"", "\"PLAY_RESURRECTION_py\"",
                                        "\"HOME_key_exit_interrupts_incentive_video\""}));
    EXPECT_FALSE(engine::CallRecorder::Calls("logAdvClose").empty());
}

}  // namespace

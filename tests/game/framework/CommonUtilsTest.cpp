/*
 * Checks the helpers for network reachability, the current time and the conversion of local
 * date-times to Unix seconds. Reachability, clock and local offset are set by hand through the
 * engine, so the results depend on neither the machine's time zone nor its network.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/testing/Harness.h"
#include "game/framework/CommonTools.h"
#include "game/framework/CommonUtils.h"

using engine::NetworkReachability;
using Script::Utils::CommonTools;
using Script::Utils::CommonUtils;
using Script::Utils::LocalDateTime;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

class CommonUtilsTest : public engine::test::EngineTest {};

TEST_F(CommonUtilsTest, NetworkErrorOnlyWhenNothingIsReachable) {
    const std::vector<std::pair<NetworkReachability, bool>> cases = {
        {NetworkReachability::NotReachable, true},
        {NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {NetworkReachability::ReachableViaLocalAreaNetwork, false},
    };
    for (const auto& [reach, error] : cases) {
        engine::Application::setInternetReachability(reach);
        EXPECT_EQ(CommonUtils::NetworkError(), error) << static_cast<int>(reach);
    }
}

TEST_F(CommonUtilsTest, CurrentTimeFollowsTheEngineClock) {
    h.clock().SetMs(1'700'000'000'123);
    EXPECT_EQ(CommonUtils::CurrentTime(), 1'700'000'000'123);
    // The clock counts milliseconds, so 2500 moves the time from ...000'123 to ...002'623.
    h.clock().AdvanceMs(2'500);
    EXPECT_EQ(CommonUtils::CurrentTime(), 1'700'000'002'623);
}

TEST_F(CommonUtilsTest, LocalDateTimeBecomesUnixSecondsWithTheFractionCut) {
    struct Case {
        int64_t offsetSeconds;
        LocalDateTime local;
        int64_t expected;
    };
    // 2024-03-01 00:00:00 UTC is 1709251200.
    const std::vector<Case> cases = {
        {8 * 3600, LocalDateTime{local_days{2024y / March / 1} + 8h + 999ms}, 1709251200},
        {-5 * 3600, LocalDateTime{local_days{2024y / February / 29} + 19h + 500ms}, 1709251200},
        {0, LocalDateTime{local_days{2024y / March / 1}}, 1709251200},
        // Half a second before the epoch: the fraction goes, not a whole second.
        {8 * 3600, LocalDateTime{local_days{1970y / January / 1} + 7h + 59min + 59s + 500ms}, 0},
    };
    // The offset is subtracted and the fraction cut toward zero. 19:00:00.5 on 29 February at -5
    // hours is 00:00:00.5 UTC on 1 March, which gives 1709251200. 07:59:59.5 at +8 hours is -0.5
    // seconds and gives 0, where rounding down would give -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsetSeconds);
        engine::Clock::SetLocalOffsetSeconds(c.offsetSeconds);
        EXPECT_EQ(CommonTools::ConvertDateTimeToLong(c.local), c.expected);
    }
}

TEST_F(CommonUtilsTest, CurrentLocalTimeConvertsToTheUnixTime) {
    h.clock().SetMs(1'700'000'000'900);
    // LocalNow adds the offset and the conversion takes it off again, so -10 hours, 0 and +5:30
    // must all return the same second. The 900 ms are cut, not rounded up.
    for (int64_t offset : {-36000, 0, 19800}) {
        engine::Clock::SetLocalOffsetSeconds(offset);
        EXPECT_EQ(CommonTools::ConvertDateTimeToLong(CommonTools::LocalNow()), 1'700'000'000);
    }
}

}  // namespace

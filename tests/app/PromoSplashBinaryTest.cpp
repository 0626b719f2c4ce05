// The promotion splash through the real binary, against the real service: the game's first
// install time stays in the data folder across runs, so the splash keeps away on the player's
// first day and shows once a day has passed by the game's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/app/GapshotProcess.h"
#include "tools/publisher-service/PublisherService.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class PromoSplashBinary : public apptest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::string error;
        ASSERT_TRUE(publisher_service::WriteSampleFolder((dir / "service").string(), &error))
            << error;
        service = std::make_unique<publisher_service::PublisherService>(
            publisher_service::ServiceConfig{(dir / "service").string(), "k%m!r*t+"});
        ASSERT_GT(service->Start(), 0);
    }
    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> args{
            "--headless",
            "--data-dir",
            (dir / "data").string(),
            "--set",
            "promo.splash=true",
            "--set",
            "recommend.rulesUrl=" + service->BaseUrl() + "/recommend/rules"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::unique_ptr<publisher_service::PublisherService> service;
};

TEST_F(PromoSplashBinary, TheFirstInstallTimeIsKeptSoTheSplashShowsADayLater) {
    // The first start records the install and caches the library's rules; a later one fetches
    // the splash picture (a busy machine may end a short run before a transfer: a few runs).
    const int64_t before = NowMs();
    const fs::path record = dir / "data" / "install.json";
    const fs::path picture = dir / "data" / "splash.png";
    for (int run = 0; run < 6 && !fs::exists(picture); ++run) {
        const apptest::Outcome o = apptest::RunGapshot(Args({"--frames", "600"}));
        ASSERT_EQ(o.code, 0) << o.err;
    }
    ASSERT_TRUE(fs::exists(picture));
    ASSERT_TRUE(fs::exists(record)) << "no install record";
    const std::string kept = apptest::ReadFile(record);
    const json first = json::parse(kept, nullptr, false);
    ASSERT_TRUE(first.contains("firstInstallTime")) << kept;
    EXPECT_GE(first["firstInstallTime"].get<int64_t>(), before);
    EXPECT_LE(first["firstInstallTime"].get<int64_t>(), NowMs());

    // Still the first day: no splash. A day later by the game's clock the same folder shows it.
    const std::string splash = "Canvas/PromoSplash";
    const json steps = {{{"seconds", 0.5}},     {{"dump", "visible"}, {"paths", {splash}}},
                        {{"clock", 25 * 3600}}, {{"restart", true}},
                        {{"seconds", 0.5}},     {{"dump", "visible"}, {"paths", {splash}}},
                        {{"dump", "analytics"}}};
    std::ofstream(dir / "day.json") << json{{"steps", steps}}.dump();
    const apptest::Outcome o = apptest::RunGapshot(Args({"--script", (dir / "day.json").string()}));
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    const json dumps = json::parse(o.out)["dumps"];
    EXPECT_TRUE(dumps[0]["value"][splash].is_null()) << "a splash on the first day";
    EXPECT_EQ(dumps[1]["value"][splash], true) << o.out;
    EXPECT_NE(dumps[2]["value"].dump().find("gc_30002"), std::string::npos) << dumps[2];
    EXPECT_EQ(apptest::ReadFile(record), kept);
}

}  // namespace

// The promotion splash through the real binary, against the real service: the game's first
// install time stays in the data folder across runs, so the splash keeps away on the player's
// first day and shows once a day has passed by the game's clock.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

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

    // Two days on, the window draws it: the skip button with its seconds in the top right corner
    // (a copy of the prefab placed under the canvas, not where its zero-sized original had it).
    const json later = {{{"clock", 2 * 24 * 3600}}, {{"restart", true}}, {{"frames", 1}}};
    std::ofstream(dir / "later.json") << json{{"steps", later}}.dump();
    const fs::path png = dir / "splash.png";
    const apptest::Outcome shot = apptest::RunGapshot(
        {"--data-dir", (dir / "data").string(), "--set", "promo.splash=true", "--set",
         "recommend.rulesUrl=" + service->BaseUrl() + "/recommend/rules", "--script",
         (dir / "later.json").string(), "--screenshot", png.string(), "--after", "0.5"});
    ASSERT_EQ(shot.code, 0) << shot.err;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba(
        stbi_load(png.string().c_str(), &w, &h, &channels, 3), stbi_image_free);
    ASSERT_TRUE(rgba && w == 540 && h == 960) << png;
    // The button is grey, the picture's top dark blue: count the grey pixels of the corner.
    const auto greyIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = rgba.get() + 3 * (y * w + x);
                n += p[0] > 120 && p[1] > 120 && p[2] > 120 && std::abs(p[0] - p[2]) < 40;
            }
        return n;
    };
    EXPECT_GT(greyIn(445, 20, 520, 75), 75 * 55 / 2) << "no skip button in the corner";
    EXPECT_LT(greyIn(440, 100, 540, 200), 100) << "grey under the corner";
}

}  // namespace

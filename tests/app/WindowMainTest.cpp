// The game in a window (SDL's offscreen driver): a start that fails tells the player in a message
// box and ends with a failure, not with a silent splash.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/backend/PlayArea.h"
#include "tests/app/GapshotProcess.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class WindowRun : public TempDirTest {};

TEST_F(WindowRun, AFailedStartShowsAMessageBoxAndExitsNonZero) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "config.db1.0.0") << "not a database";
    const fs::path png = dir / "shot.png";
    const Outcome o = RunGapshot(
        {"--data-dir", (dir / "data").string(), "--screenshot", png.string(), "--after", "1"});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("The game data could not be loaded"), std::string::npos) << o.err;

    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px(
        stbi_load(png.string().c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_NE(px, nullptr) << "no picture at " << png;
    // The notice's pale panel across the middle of the screen.
    long pale = 0, all = 0;
    for (int y = h * 45 / 100; y < h * 50 / 100; ++y)
        for (int x = w * 25 / 100; x < w * 75 / 100; ++x, ++all) {
            const unsigned char* c = px.get() + 4 * (y * w + x);
            if (c[0] > 230 && c[1] > 230 && c[2] > 230) ++pale;
        }
    EXPECT_GT(static_cast<double>(pale) / static_cast<double>(all), 0.5) << "no message box";
}

using Pixels = std::unique_ptr<unsigned char, void (*)(void*)>;

struct Shot {
    int width = 0, height = 0;
    Pixels px{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const { return px.get() + 4 * (y * width + x); }
};

Shot Load(const fs::path& png) {
    Shot s;
    int channels = 0;
    s.px.reset(stbi_load(png.string().c_str(), &s.width, &s.height, &channels, 4));
    return s;
}

// The home screen at three window sizes: the picture is the window's size, the play area is a
// whole 9:16 rectangle in the middle with black bars round it, and inside it the screen looks
// as it does in a portrait window (the same layout, so nothing sits on anything else).
TEST_F(WindowRun, EveryWindowShapeShowsTheWholePlayArea) {
    auto take = [&](int w, int h) {
        const fs::path png = dir / ("shot-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        const Outcome o =
            RunGapshot({"--data-dir", (dir / ("data" + std::to_string(w))).string(), "--seed", "7",
                        "--size", std::to_string(w) + "x" + std::to_string(h), "--screenshot",
                        png.string(), "--after", "2"});
        EXPECT_EQ(o.code, 0) << o.err;
        return Load(png);
    };
    const Shot portrait = take(540, 960);
    ASSERT_NE(portrait.px, nullptr);
    for (auto [w, h] : {std::pair{900, 700}, std::pair{300, 900}}) {
        const Shot shot = take(w, h);
        ASSERT_NE(shot.px, nullptr) << w << "x" << h;
        ASSERT_EQ(shot.width, w);
        ASSERT_EQ(shot.height, h);
        const auto area = engine::backend::PlayArea::In(w, h);
        long bars = 0, barsBlack = 0, inside = 0, lit = 0;
        double difference = 0;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                const unsigned char* c = shot.At(x, y);
                const bool in = x >= area.x && x < area.x + area.width && y >= area.y &&
                                y < area.y + area.height;
                if (!in) {
                    ++bars;
                    if (c[0] + c[1] + c[2] < 8) ++barsBlack;
                    continue;
                }
                ++inside;
                if (c[0] + c[1] + c[2] > 30) ++lit;
                // The same point of the portrait picture.
                const int px = (x - area.x) * portrait.width / area.width;
                const int py = (y - area.y) * portrait.height / area.height;
                const unsigned char* p = portrait.At(px, py);
                difference +=
                    (std::abs(c[0] - p[0]) + std::abs(c[1] - p[1]) + std::abs(c[2] - p[2])) / 3.0;
            }
        ASSERT_GT(bars, 0) << w << "x" << h << " needs bars";
        EXPECT_GT(static_cast<double>(barsBlack) / bars, 0.99) << w << "x" << h;
        EXPECT_GT(static_cast<double>(lit) / inside, 0.95) << w << "x" << h;
        EXPECT_LT(difference / inside, 25.0) << w << "x" << h << " differs from the portrait";
    }
}

// The window opens as it was left: its size is kept in the data folder when it closes.
TEST_F(WindowRun, TheWindowSizeIsRemembered) {
    const fs::path data = dir / "data";
    const fs::path placement = data / "window.json";
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        int polls = 0;
        const Outcome o =
            RunGapshotUntil(args, [&] { return fs::exists(data / "user.db") && ++polls > 60; });
        EXPECT_EQ(o.code, 0) << o.err;
        return nlohmann::json::parse(ReadFile(placement), nullptr, false);
    };
    nlohmann::json j = run({"--size", "400x700"});
    ASSERT_TRUE(j.is_object()) << ReadFile(placement);
    EXPECT_EQ(j["width"], 400);
    EXPECT_EQ(j["height"], 700);
    j = run({});
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["width"], 400) << "the second start did not open at the remembered size";
    EXPECT_EQ(j["height"], 700);
}

}  // namespace
}  // namespace apptest

// The game in a window (SDL's offscreen driver): a start that fails tells the player in a message
// box and ends with a failure, not with a silent splash.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <memory>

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

TEST_F(WindowRun, TheWindowSizeIsASettingAndAnUnreasonableOneKeepsThePortraitDefault) {
    struct Case {
        const char* width;
        const char* height;
        int wantWidth, wantHeight;
    };
    const Case cases[] = {{"800", "960", 800, 960}, {"5", "100000", 540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        const fs::path png = dir / "shot.png";
        fs::remove(png);
        const Outcome o = RunGapshot({"--data-dir", (dir / "data").string(), "--set",
                                      std::string("window.width=") + c.width, "--set",
                                      std::string("window.height=") + c.height, "--screenshot",
                                      png.string(), "--after", "0.5"});
        ASSERT_EQ(o.code, 0) << o.err;
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info(png.string().c_str(), &w, &h, &channels)) << png;
        EXPECT_EQ(w, c.wantWidth);
        EXPECT_EQ(h, c.wantHeight);
    }
}

}  // namespace
}  // namespace apptest

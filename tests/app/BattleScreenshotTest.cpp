// The game drawn for real: a battle screenshot taken by the gapshot binary with SDL's offscreen
// video driver and Mesa's software renderer is not blank and shows the tower and the HUD where
// they belong, and in grey the guard ring still stands out from the floors by its banded
// pattern, and with the high-contrast switch stored the HUD's texts are ringed in black. Colour
// counts in regions, not a pixel-exact picture.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};

    const unsigned char* At(int x, int y) const { return rgba.get() + 4 * (y * width + x); }
};

// Share of the pixels in a region (fractions of the picture) that `pick` accepts.
template <class Pick>
double Share(const Picture& p, double x0, double y0, double x1, double y1, Pick pick) {
    long hits = 0, all = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
            ++all;
            if (pick(p.At(x, y))) ++hits;
        }
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0;
}

int Distinct(const Picture& p) {
    std::set<unsigned> colours;
    for (int i = 0; i < p.width * p.height; i += 7) {
        const unsigned char* c = p.rgba.get() + 4 * i;
        colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
    }
    return static_cast<int>(colours.size());
}

class BattleScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/gapshot-shot-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Lets the bot start a battle on level 1 from a fresh profile and play a few seconds, then
    // takes the picture; the profile's preferences may hold the high-contrast switch on.
    Picture TakeBattleShot(bool highContrast = false) {
        fs::remove_all(dir / "data");
        if (highContrast) {
            fs::create_directories(dir / "data");
            std::ofstream(dir / "data" / "prefs.json") << R"({"int": {"access_high_contrast": 1}})";
        }
        const fs::path script = dir / "battle.json";
        std::ofstream(script) << R"({"steps": [{"seconds": 1.5}, {"bot": 4.2}]})";
        const fs::path png = dir / "battle.png";
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
            std::string(GAPSHOT_BINARY) + "' --data-dir '" + (dir / "data").string() +
            "' --seed 7 --script '" + script.string() + "' --screenshot '" + png.string() +
            "' --after 0.3 > '" + (dir / "out.txt").string() + "' 2>&1";
        const int code = std::system(command.c_str());
        Picture p;
        if (code != 0) {
            std::ifstream out(dir / "out.txt");
            ADD_FAILURE() << "gapshot exited with " << code << ":\n" << out.rdbuf();
            return p;
        }
        int channels = 0;
        p.rgba.reset(stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 4));
        EXPECT_NE(p.rgba, nullptr) << "no picture at " << png;
        return p;
    }

    fs::path dir;
};

TEST_F(BattleScreenshot, ShowsTheTowerAndTheHud) {
    const Picture p = TakeBattleShot();
    ASSERT_NE(p.rgba, nullptr);
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
    EXPECT_GT(Distinct(p), 40) << "the picture is nearly blank";
    // The bar takes one of eight floor colours: every one is bright against its dark frame.
    auto lit = [](const unsigned char* c) { return std::max({c[0], c[1], c[2]}) > 170; };
    // The ground and the trees are green; the tower's floors are any colour but green.
    auto notGreen = [](const unsigned char* c) { return !(c[1] > c[0] + 20 && c[1] > c[2]); };
    auto white = [](const unsigned char* c) { return c[0] + c[1] + c[2] > 690; };
    // The HUD: the hit-point bar and the clock bar across the upper part of the screen, the
    // slow-motion button in the lower left corner.
    const double bar = Share(p, 0.28, 0.19, 0.80, 0.215, lit);
    const double clock = Share(p, 0.30, 0.237, 0.55, 0.253, white);
    const double slowMotion = Share(p, 0.09, 0.85, 0.21, 0.91, lit);
    // The tower stands in the middle, above the guard ring; beside it is grass.
    const double tower = Share(p, 0.44, 0.20, 0.56, 0.38, notGreen);
    const double beside = Share(p, 0.05, 0.30, 0.20, 0.38, notGreen);
    std::printf("bar %.3f clock %.3f button %.3f tower %.3f beside %.3f\n", bar, clock, slowMotion,
                tower, beside);
    EXPECT_GT(bar, 0.6) << "no hit-point bar";
    EXPECT_GT(clock, 0.6) << "no clock bar";
    EXPECT_GT(slowMotion, 0.4) << "no slow-motion button";
    EXPECT_GT(tower, 0.8) << "no tower in the middle";
    EXPECT_LT(beside, 0.5) << "no grass beside the tower";
}

// In grey (as a player who cannot tell red from the floors' colours sees it) the guards' near-black
// bands fill much of the ring round the tower's foot and are nearly absent from the floors above:
// guards told apart by colour alone leave the ring with about 1 % of such pixels, the floors'
// windows and shade give them some 6 %.
TEST_F(BattleScreenshot, InGreyTheGuardsStandOutFromTheFloorsByTheirBands) {
    const Picture p = TakeBattleShot();
    ASSERT_NE(p.rgba, nullptr);
    auto grey = [](const unsigned char* c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; };
    auto band = [&](const unsigned char* c) { return grey(c) < 50; };
    const double ring = Share(p, 0.33, 0.385, 0.67, 0.45, band);
    const double floors = Share(p, 0.44, 0.20, 0.56, 0.36, band);
    std::printf("grey bands: ring %.3f floors %.3f\n", ring, floors);
    EXPECT_GT(ring, 0.15) << "no banded guards round the tower's foot";
    EXPECT_LT(floors, 0.1) << "the floors look banded too";
}

// The outline is black round the HUD's light texts: the hit points on the bar, the clock's seconds
// and the diamond counter at the top each gain black pixels with the switch stored on (from about
// none, or the bar's dark frame, to a tenth of the region and more).
TEST_F(BattleScreenshot, InHighContrastTheHudsTextsAreRingedInBlack) {
    auto black = [](const unsigned char* c) { return std::max({c[0], c[1], c[2]}) < 20; };
    struct Region {
        const char* name;
        double x0, y0, x1, y1;
        double share[2];  // off, on
    };
    Region texts[] = {{"hit points", 0.46, 0.19, 0.58, 0.215, {}},
                      {"clock", 0.66, 0.237, 0.74, 0.253, {}},
                      {"diamonds", 0.21, 0.025, 0.28, 0.06, {}}};
    for (const bool on : {false, true}) {
        const Picture p = TakeBattleShot(on);
        ASSERT_NE(p.rgba, nullptr);
        for (Region& r : texts)
            r.share[on] = Share(p, r.x0, r.y0, r.x1, r.y1, black);
    }
    for (const Region& r : texts) {
        std::printf("%s: black %.3f off, %.3f on\n", r.name, r.share[0], r.share[1]);
        EXPECT_GT(r.share[1], r.share[0] + 0.04) << r.name;
    }
}

}  // namespace

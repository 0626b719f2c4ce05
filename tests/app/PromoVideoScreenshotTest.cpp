// The home screen's promotion trailer through the real binary: the recommendation rules and a
// trailer come from a local server the test starts on 127.0.0.1. The first run fetches them (the
// rules are cached and the trailer downloaded into the data folder), the next two draw the home
// screen at two moments; the video frame's pixels show a picture and change between them.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "TestPaths.h"
#include "engine/net/Md5.h"
#include "engine/testing/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
};

class PromoVideoScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/gapshot-promo-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::ifstream in(fs::path(GAPSHOT_VIDEO_DIR) / "stack_drop.mp4", std::ios::binary);
        trailer.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(trailer.empty());
        key = engine::net::Md5Hex(trailer);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& args, const std::string& rulesUrl) {
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
            std::string(GAPSHOT_BINARY) + "' --data-dir '" + (dir / "data").string() +
            "' --set recommend.rulesUrl=" + rulesUrl + " " + args + " >> '" +
            (dir / "out.txt").string() + "' 2>&1";
        return std::system(command.c_str());
    }
    Shot Take(double after, const std::string& rulesUrl) {
        const fs::path png = dir / ("home-" + std::to_string(after) + ".png");
        Shot s;
        const int code =
            Run("--screenshot '" + png.string() + "' --after " + std::to_string(after), rulesUrl);
        if (code != 0) {
            std::ifstream out(dir / "out.txt");
            ADD_FAILURE() << "gapshot exited with " << code << ":\n" << out.rdbuf();
            return s;
        }
        int channels = 0;
        s.rgba.reset(stbi_load(png.string().c_str(), &s.width, &s.height, &channels, 4));
        EXPECT_TRUE(s.rgba) << png;
        return s;
    }

    fs::path dir;
    std::string trailer, key;
};

// Pixels of the trailer's area in the frame (top left of the home screen).
std::vector<unsigned char> FramePixels(const Shot& s) {
    std::vector<unsigned char> out;
    for (int y = static_cast<int>(0.27 * s.height); y < static_cast<int>(0.35 * s.height); ++y)
        for (int x = static_cast<int>(0.08 * s.width); x < static_cast<int>(0.38 * s.width); ++x)
            out.insert(out.end(), s.rgba.get() + 4 * (y * s.width + x),
                       s.rgba.get() + 4 * (y * s.width + x) + 3);
    return out;
}

TEST_F(PromoVideoScreenshot, ADownloadedTrailerPlaysInTheHomeScreensFrame) {
    std::mutex mu;
    int trailerGets = 0;
    std::string rules;
    engine::test::LocalHttpServer server([&](httplib::Server& s) {
        s.Get("/rules", [&](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mu);
            res.set_content(rules, "application/json");
        });
        s.Get("/files/trailer.mp4", [&](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mu);
            ++trailerGets;
            res.set_content(trailer, "video/mp4");
        });
    });
    {
        std::lock_guard lock(mu);
        rules = R"({"tilecast": {"enable": true, "playerIntervalTimes": 0, "label": "T",
            "videos": [{"video_url": ")" +
                server.Url("/files/trailer.mp4") + "&" + key +
                R"(", "pkg_url": "market://details?id=com.example.t", "text_title": "Trailer",
            "package_name": "com.example.t"}]}})";
    }
    const std::string rulesUrl = server.Url("/rules");

    // The first start fetches the rules and the trailer into the data folder (a busy machine may
    // end a short run before the transfer: a few runs at most).
    const fs::path stored = dir / "data" / "Videos" / (key + ".mp4");
    for (int run = 0; run < 5 && !fs::exists(stored); ++run)
        ASSERT_EQ(Run("--headless --frames 900", rulesUrl), 0);
    ASSERT_TRUE(fs::exists(stored)) << "no " << stored;
    int fetched = 0;
    {
        std::lock_guard lock(mu);
        fetched = trailerGets;
    }
    EXPECT_EQ(engine::net::Md5FileHex(stored.string()), key);

    const Shot early = Take(1.0, rulesUrl);
    const Shot late = Take(2.5, rulesUrl);
    ASSERT_TRUE(early.rgba && late.rgba);
    const auto a = FramePixels(early), b = FramePixels(late);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b) << "the trailer's pictures do not advance";
    std::lock_guard lock(mu);
    EXPECT_EQ(trailerGets, fetched);  // the later starts play the file they have
}

}  // namespace

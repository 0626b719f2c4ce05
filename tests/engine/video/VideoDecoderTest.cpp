/*
 * Reads a known clip from start to end, again after a rewind, and once more at a reduced size,
 * then offers the decoder inputs it has to refuse. Open comes first; Next then fills the caller's
 * frame and tells a picture, the end and an error apart.
 */
#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "TestPaths.h"

namespace {

// The sizes, rate and picture count expected below belong to this clip, so replacing it means
// changing them too.
const std::string kClip = std::string(GAPSHOT_VIDEO_DIR) + "/stack_drop.mp4";

// A folder that lives as long as the object and is deleted with its contents. Create it inside a
// test body: its name uses the current test, which is null elsewhere.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("video-decoder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so the file is flushed and closed before its path is
        // returned.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

TEST(VideoDecoder, ReadsEveryPictureInOrderAndRewindsToTheFirst) {
    engine::VideoDecoder d;
    ASSERT_TRUE(d.Open(kClip)) << d.error();
    EXPECT_EQ(d.width(), 320);
    EXPECT_EQ(d.height(), 180);
    EXPECT_DOUBLE_EQ(d.frameRate(), 25);

    engine::VideoFrame f;
    std::vector<uint8_t> first;
    double last = -1;
    int count = 0;
    bool changed = false;
    while (d.Next(f) == engine::VideoDecoder::Read::Frame) {
        ASSERT_EQ(f.rgba.size(), 320u * 180u * 4u);
        // Strictly increasing times rule out repeated pictures and ones delivered out of order.
        EXPECT_GT(f.time, last);
        last = f.time;
        if (count == 0) first = f.rgba;
        changed = changed || f.rgba != first;
        ++count;
    }
    // Four seconds at 25 pictures a second, and the picture moves.
    EXPECT_EQ(count, 100);
    // A time marks the start of its picture, so the last of 100 is at 99 / 25 = 3.96, not 4.
    EXPECT_NEAR(last, 3.96, 1e-6);
    EXPECT_TRUE(changed);
    // The loop already received the end once; asking again must give the same answer.
    EXPECT_EQ(d.Next(f), engine::VideoDecoder::Read::End);

    ASSERT_TRUE(d.Rewind());
    ASSERT_EQ(d.Next(f), engine::VideoDecoder::Read::Frame);
    EXPECT_DOUBLE_EQ(f.time, 0);
    EXPECT_EQ(f.rgba, first);
}

TEST(VideoDecoder, WidePicturesAreScaledDownKeepingTheirShape) {
    engine::VideoDecoder d;
    // The second argument limits the width: 320 is halved to 160, and the height follows from 180
    // to 90.
    ASSERT_TRUE(d.Open(kClip, 160)) << d.error();
    engine::VideoFrame f;
    ASSERT_EQ(d.Next(f), engine::VideoDecoder::Read::Frame);
    EXPECT_EQ(f.width, 160);
    EXPECT_EQ(f.height, 90);
    EXPECT_EQ(f.rgba.size(), 160u * 90u * 4u);
}

// What a damaged or hostile download may hold: each is refused at Open with a message, and none
// makes the decoder read another file.
TEST(VideoDecoder, RefusesWhatIsNotAnMp4VideoOfItsOwn) {
    TempDir dir;
    std::string clipBytes;
    {
        std::ifstream in(kClip, std::ios::binary);
        clipBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string path;
    };
    // Each name ends in .mp4, so a refusal cannot come from the extension.
    const Case cases[] = {
        {"missing file", (dir.path / "none.mp4").string()},
        {"empty file", dir.Write("empty.mp4", "")},
        {"text", dir.Write("text.mp4", "this is not a video")},
        {"cut short", dir.Write("cut.mp4", clipBytes.substr(0, 600))},
        // A playlist naming the real clip: another container, which would read that file.
        {"playlist", dir.Write("list.mp4", "#EXTM3U\n#EXTINF:4,\n" + kClip + "\n")},
        {"concat list", dir.Write("concat.mp4", "ffconcat version 1.0\nfile '" + kClip + "'\n")},
        {"address as name", "http://127.0.0.1:9/x.mp4"},
    };
    for (const Case& c : cases) {
        // A new decoder for each case, so an error left by an earlier one cannot satisfy the
        // checks.
        engine::VideoDecoder d;
        EXPECT_FALSE(d.Open(c.path)) << c.name;
        EXPECT_FALSE(d.error().empty()) << c.name;
        engine::VideoFrame f;
        // Reading after a failed Open is an error, not an end, so it cannot pass for an empty
        // video.
        EXPECT_EQ(d.Next(f), engine::VideoDecoder::Read::Error) << c.name;
    }
}

}  // namespace

/*
 * Runs the video player frame by frame while its own thread decodes real clips. The test does not
 * control when a picture arrives, so it waits for a condition with Until and then checks counts
 * and times, often as bounds. A test chooses a source, sets any callbacks and calls Prepare or
 * Play; success comes back through prepareCompleted and failure through errorReceived.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace {

using engine::VideoPlayer;

class VideoPlayerTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        // Comes before any clip is loaded, as clips are looked up in this folder. The setting
        // outlives the test, hence the reset in TearDown.
        engine::SetVideoClipFolder(GAPSHOT_VIDEO_DIR);
        engine::RegisterVideoTypes();
        object = engine::GameObject::Create("Frame");
        player = object->AddComponent<VideoPlayer>();
    }
    void TearDown() override { engine::SetVideoClipFolder(""); }

    // Steps frames, giving the decode thread a moment between them, until `done` or 20 s of
    // frames; decoding a 320 x 180 picture takes well under that.
    template <class F>
    bool Until(F done) {
        // The limit counts simulated seconds, which pass faster than real ones; without the sleep
        // the frames could run out before the decoder delivers. False means time ran out, so
        // callers assert the result.
        return h.StepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return done();
            },
            20.0f);
    }
    // Takes the name without folder or extension. The source is set as well, because it decides
    // whether the player uses the clip or the url.
    void UseClip(const std::string& name) {
        player->source = engine::VideoSource::VideoClip;
        player->clip = engine::Resources::Load<engine::VideoClip>("videos/" + name);
        ASSERT_TRUE(player->clip);
    }

    engine::GameObject* object = nullptr;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, PreparedIsSignalledOnTheMainThreadWithTheFirstPictureInTheTexture) {
    UseClip("sky_garden");
    int signals = 0;
    std::thread::id signalled;
    player->prepareCompleted = [&](VideoPlayer* p) {
        ++signals;
        // Recorded inside the callback and compared with the test's own thread later, which would
        // differ if the decode thread made the call.
        signalled = std::this_thread::get_id();
        EXPECT_EQ(p, player);
    };
    player->Prepare();
    ASSERT_TRUE(Until([&] { return signals > 0; }));
    // Extra frames give a second signal, or a picture that wrongly advances, the chance to appear.
    h.Step(10);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(signalled, std::this_thread::get_id());
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->texture()->width, 320);
    EXPECT_EQ(player->texture()->height, 180);
    EXPECT_EQ(player->texture()->rgba.size(), 320u * 180u * 4u);
    // Prepared but not playing: the picture holds still.
    EXPECT_EQ(player->framesShown(), 1);
}

TEST_F(VideoPlayerTest, PlayingAdvancesThePicturesAndLoopsPastTheEnd) {
    UseClip("stack_drop");
    player->Play();
    ASSERT_TRUE(Until([&] { return player->isPlaying(); }));
    // A copy of the pixels, since the texture's contents change during play.
    const auto first = player->texture()->rgba;
    const uint64_t revision = player->texture()->revision;
    ASSERT_TRUE(Until([&] { return player->framesShown() >= 20; }));
    EXPECT_GT(player->texture()->revision, revision);
    EXPECT_NE(player->texture()->rgba, first);

    // The clip lasts 4 s: at 6 s of play it has started over and is still playing.
    ASSERT_TRUE(Until([&] { return player->time() >= 6.0; }));
    // The clip holds only 100 pictures, so 140 shown proves that some came from a second pass. The
    // clock keeps counting over the loop; it does not return to 0 at 4 s.
    ASSERT_TRUE(Until([&] { return player->framesShown() >= 140; }));
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, AClipThatDoesNotLoopStopsAtItsEnd) {
    UseClip("stack_drop");
    // Looping is on unless switched off, as the test above relies on.
    player->isLooping = false;
    player->Play();
    // Playing starts only once the clip is prepared. Without this wait, the next one would succeed
    // at once, before anything had played.
    ASSERT_TRUE(Until([&] { return player->isPlaying(); }));
    ASSERT_TRUE(Until([&] { return !player->isPlaying(); }));
    // The clip has 100 pictures. The harness steps frames faster than real time, so on a busy
    // machine a picture the decode thread delivers late is skipped, as in a real window; none is
    // shown twice and the clock reaches the end.
    EXPECT_GT(player->framesShown(), 0);
    EXPECT_LE(player->framesShown(), 100);
    // 3.96 s is where the last of the 100 pictures starts, at 25 a second.
    EXPECT_GE(player->time(), 3.96);
}

TEST_F(VideoPlayerTest, StopAndDeactivationEndPlaybackAndPlayStartsAfresh) {
    UseClip("stack_drop");
    player->Play();
    ASSERT_TRUE(Until([&] { return player->framesShown() >= 5; }));
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    // A picture still on its way from the decode thread must not bring playback back.
    h.Step(5);
    EXPECT_FALSE(player->isPlaying());

    int prepared = 0;
    player->prepareCompleted = [&](VideoPlayer*) { ++prepared; };
    player->Play();
    ASSERT_TRUE(Until([&] { return player->isPlaying(); }));
    EXPECT_EQ(prepared, 1);
    // At least 5 had been shown before the stop, so 1 means the count began again with the first
    // picture.
    EXPECT_EQ(player->framesShown(), 1);

    // Deactivating the object has the same effect as Stop, at once and without a frame in between.
    object->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
}

TEST_F(VideoPlayerTest, AFileThatCannotPlayIsReportedOnceAndNothingPlays) {
    struct Case {
        const char* name;
        engine::VideoSource source;
        std::string url;
    };
    const Case cases[] = {
        {"missing file", engine::VideoSource::Url, h.dataFolder() + "/none.mp4"},
        {"no file named", engine::VideoSource::Url, ""},
        {"no clip", engine::VideoSource::VideoClip, ""},
    };
    for (const Case& c : cases) {
        player->source = c.source;
        player->url = c.url;
        // One player serves all the cases, so each sets the source and url again and drops the
        // clip; the log is cleared below for the same reason.
        player->clip.reset();
        std::vector<std::string> errors;
        player->errorReceived = [&](VideoPlayer*, const std::string& e) { errors.push_back(e); };
        bool prepared = false;
        player->prepareCompleted = [&](VideoPlayer*) { prepared = true; };
        h.log().Clear();
        player->Play();
        // The failure is awaited over frames, not expected by the time Play returns. The five
        // frames after it would reveal a second report.
        ASSERT_TRUE(Until([&] { return !errors.empty(); })) << c.name;
        h.Step(5);
        EXPECT_EQ(errors.size(), 1u) << c.name;
        EXPECT_FALSE(prepared) << c.name;
        EXPECT_FALSE(player->isPlaying()) << c.name;
        EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "VideoPlayer: ")) << c.name;
    }
}

TEST_F(VideoPlayerTest, AClipTheBuildDidNotMakeDoesNotLoad) {
    // A failed load gives an empty result and an error in the log that names the file, with .mp4
    // added to the requested name.
    EXPECT_FALSE(engine::Resources::Load<engine::VideoClip>("videos/no_such_trailer"));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no_such_trailer.mp4 is missing"));
}

}  // namespace

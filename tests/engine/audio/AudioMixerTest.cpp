/*
 * Checks the samples AudioMixer produces, by starting sources and reading the mixed output without
 * a sound device. The tests cover adding and clipping, changes of rate and pitch, looping across
 * buffers, and stereo, one-shot and pause behaviour. Most use clips of constant value, so the
 * expected output can be worked out by hand. The last test mixes on a second thread while the main
 * thread starts and stops sounds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AudioTestKit.h"
#include "engine/audio/AudioMixer.h"

using namespace audio_test;

namespace {

// Frames up to the last one with sound.
int AudibleFrames(const std::vector<float>& out, int channels) {
    // Starting at -1 makes a silent buffer give 0. In stereo, a last non-zero sample at index 7
    // belongs to frame 3, so the result is 4.
    int last = -1;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f) last = static_cast<int>(i) / channels;
    return last + 1;
}

// Expected is a * volumeA + b * volumeB, with b left out when muted, then limited to the range -1
// to 1. Volumes gives 0.5 * 0.5 + 0.5 * 0.2 = 0.35, and ClippedHigh gives 0.8 + 0.7 = 1.5, cut to
// 1.
struct SumCase {
    const char* name;
    float a, volumeA;
    float b, volumeB;
    bool muteB;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

class MixSum : public AudioTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(MixSum, PlayingSourcesAddUpAndTheSumIsClipped) {
    const SumCase& c = GetParam();
    AudioSource* a = NewSource("a");
    a->clip = Constant("a", 1000, 1000, c.a);
    a->volume = c.volumeA;
    a->Play();
    AudioSource* b = NewSource("b");
    b->clip = Constant("b", 1000, 1000, c.b);
    b->volume = c.volumeB;
    b->mute = c.muteB;
    b->Play();
    // Asks for 100 frames of clips that last 1000, so neither clip can end within the buffer.
    const auto out = MixFrames(100, 2, 1000);
    for (float v : out)
        ASSERT_NEAR(v, c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Sums, MixSum,
                         ::testing::Values(SumCase{"Plain", 0.25f, 1, 0.5f, 1, false, 0.75f},
                                           SumCase{"Volumes", 0.5f, 0.5f, 0.5f, 0.2f, false, 0.35f},
                                           SumCase{"Muted", 0.25f, 1, 0.5f, 1, true, 0.25f},
                                           SumCase{"ClippedHigh", 0.8f, 1, 0.7f, 1, false, 1.0f},
                                           SumCase{"ClippedLow", -0.8f, 1, -0.7f, 1, false, -1.0f},
                                           SumCase{"Cancelling", 0.6f, 1, -0.6f, 1, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The audible length is 100 * outRate / (clipRate * pitch). For Up2Pitch05 the doubled rate and
// the halved pitch each double it: 100 * 2 / 0.5 = 400.
struct RateCase {
    const char* name;
    int clipRate;
    int outRate;
    float pitch;
    int audible;  // of 100 clip frames
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class Resampling : public AudioTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(Resampling, ClipLastsItsLengthAtAnyOutputRate) {
    const RateCase& c = GetParam();
    AudioSource* s = NewSource();
    s->clip = Constant("c", 100, c.clipRate, 0.5f);
    s->pitch = c.pitch;
    s->Play();
    // The buffer is longer than the longest expected sound of 400 frames, so the end of the clip
    // always falls inside it.
    const auto out = MixFrames(1000, 1, c.outRate);
    EXPECT_EQ(AudibleFrames(out, 1), c.audible);
}

INSTANTIATE_TEST_SUITE_P(Rates, Resampling,
                         ::testing::Values(RateCase{"Same", 22050, 22050, 1, 100},
                                           RateCase{"Up4", 11025, 44100, 1, 400},
                                           RateCase{"Down2", 44100, 22050, 1, 50},
                                           RateCase{"Pitch2", 22050, 22050, 2, 50},
                                           RateCase{"Up2Pitch05", 22050, 44100, 0.5f, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, UpsamplingInterpolatesBetweenFrames) {
    AudioSource* s = NewSource();
    // Going from 1000 to 4000 Hz moves a quarter of a clip frame per output frame. Neighbouring
    // clip values differ by 0.4, so the output rises by 0.1 each time.
    s->clip = std::make_shared<AudioClip>("ramp", 1000, 1, std::vector<float>{0.0f, 0.4f, 0.8f});
    s->Play();
    const auto out = MixFrames(8, 1, 4000);
    const std::vector<float> want{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(out[i], want[i], 1e-6f) << i;
}

TEST_F(AudioTest, LoopsWrapAndBuffersContinueWhereTheLastEnded) {
    AudioSource* s = NewSource();
    s->clip = std::make_shared<AudioClip>("steps", 100, 1, std::vector<float>{0.1f, 0.2f, 0.3f});
    s->loop = true;
    s->Play();
    auto first = MixFrames(4, 1, 100);
    // The first buffer ends one frame into the second round, so this one has to begin at 0.2.
    // Starting over would give 0.1.
    auto second = MixFrames(4, 1, 100);
    first.insert(first.end(), second.begin(), second.end());
    const std::vector<float> want{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(first[i], want[i], 1e-6f) << i;
}

TEST_F(AudioTest, OneShotsPausesAndChannelLayouts) {
    AudioSource* s = NewSource();
    // Left 0.2, right 0.6.
    std::vector<float> lr;
    for (int i = 0; i < 100; ++i) {
        lr.push_back(0.2f);
        lr.push_back(0.6f);
    }
    s->clip = std::make_shared<AudioClip>("stereo", 100, 2, lr);
    s->Play();
    auto out = MixFrames(1, 2, 100);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    EXPECT_NEAR(out[1], 0.6f, 1e-6f);
    // The mono value is the average of the two sides: (0.2 + 0.6) / 2 = 0.4.
    out = MixFrames(1, 1, 100);  // a mono device hears both sides
    EXPECT_NEAR(out[0], 0.4f, 1e-6f);

    // The one-shot adds 0.1 * 0.5 = 0.05 to both channels, giving 0.25 and 0.65.
    s->PlayOneShot(Constant("shot", 10, 100, 0.1f), 0.5f);
    out = MixFrames(1, 2, 100);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    EXPECT_NEAR(out[1], 0.65f, 1e-6f);

    s->Pause();
    out = MixFrames(4, 2, 100);
    EXPECT_EQ(AudibleFrames(out, 2), 0);
    s->UnPause();
    // The one-shot is still heard at 0.25, so pausing held it together with the clip.
    out = MixFrames(1, 2, 100);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
}

TEST_F(AudioTest, MixingOnAnotherThreadWhileSoundsStartAndStop) {
    // The backend's audio thread mixes while the main thread starts and stops sounds with clips
    // that are freed as soon as they stop: any unguarded access shows under the sanitizer.
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> buffer(256 * 2);
        while (!done.load()) {
            AudioMixer::Mix(buffer.data(), 256, 2, 44100);
            // Mixed samples must stay within -1 to 1 even while voices come and go; a stray value
            // ends the whole test program.
            for (float v : buffer)
                if (v < -1.0f || v > 1.0f) std::abort();
        }
    });
    AudioSource* s = NewSource();
    for (int i = 0; i < 2000; ++i) {
        // Replaces the source's clip while the mixer may be reading the previous one. Lengths run
        // from 64 to 70 frames, so the ends of clips fall at changing places in the 256-frame
        // buffer.
        s->clip = Constant("c", 64 + i % 7, 22050, 0.3f);
        s->Play();
        s->PlayOneShot(Constant("o", 32, 11025, 0.3f));
        if (i % 3 == 0) s->Stop();
    }
    // The last round, i = 1999, does not stop the source because 1999 is not divisible by 3.
    // Without this call the voice count below could still include its sounds.
    s->Stop();
    // Must come before join, which would otherwise wait forever for the loop to end.
    done = true;
    audio.join();
    EXPECT_EQ(AudioMixer::voiceCount(), 0);
}

}  // namespace

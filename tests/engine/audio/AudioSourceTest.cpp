/*
 * Checks when an AudioSource counts as playing, by stepping the engine in frames of 1/60 s. Clip
 * lengths are chosen to come out as whole numbers of frames, so the tests can demand exact frame
 * counts. They cover pitch and time scale, restarting, looping, pausing, one-shots, and what
 * happens when a source is disabled, destroyed or copied. The mixer's voice count is used beside
 * isPlaying to show that stopped sounds are really gone.
 */
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/core/Time.h"

using namespace audio_test;

namespace {

// Frames of 1/60 s until the source stops playing; -1 if it plays past `limit`.
int FramesUntilSilent(test::Harness& h, const AudioSource* s, int limit = 1000) {
    // Looks before stepping, so a source that is already silent gives 0 and the result is the
    // number of frames stepped.
    for (int i = 0; i < limit; ++i) {
        if (!s->isPlaying()) return i;
        h.Step(1);
    }
    return -1;
}

// The frame count is seconds / pitch * 60. HalfPitch gives 0.5 / 0.5 * 60 = 60. The time scale has
// no part in it, so GamePaused, at scale 0, still ends after 30 frames.
struct TimingCase {
    const char* name;
    float seconds;
    float pitch;
    float timeScale;
    int frames;  // of 1/60 s until it stops
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class PlayTiming : public AudioTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(PlayTiming, StopsOnceTheClipHasPlayedInUnscaledTime) {
    const TimingCase& c = GetParam();
    Time::setTimeScale(c.timeScale);
    AudioSource* s = NewSource();
    s->clip = Lasting(c.seconds);
    s->pitch = c.pitch;
    s->Play();
    EXPECT_EQ(FramesUntilSilent(h, s), c.frames);
    // The position goes back to 0 once the clip has ended and does not stay at its length.
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Clips, PlayTiming,
                         ::testing::Values(TimingCase{"OneSecond", 1.0f, 1, 1, 60},
                                           TimingCase{"HalfSecond", 0.5f, 1, 1, 30},
                                           TimingCase{"DoublePitch", 1.0f, 2, 1, 30},
                                           TimingCase{"HalfPitch", 0.5f, 0.5f, 1, 60},
                                           TimingCase{"GamePaused", 0.5f, 1, 0, 30},
                                           TimingCase{"SlowMotion", 0.5f, 1, 0.25f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays its source from inside a frame.
class Starter : public ComponentOf<Starter> {
  public:
    bool fire = false;
    void Update() override {
        if (!fire) return;
        // Cleared before playing so that one request starts the clip once and not again in each
        // later frame.
        fire = false;
        GetComponent<AudioSource>()->Play();
    }
};

TEST_F(AudioTest, TheFrameAPlayStartsInIsNotCounted) {
    AudioSource* s = NewSource();
    // Keeps the source quiet until Starter plays it.
    s->playOnAwake = false;
    s->clip = Lasting(0.5f);
    auto* starter = s->gameObject()->AddComponent<Starter>();
    h.Step(3);
    starter->fire = true;
    // Play runs inside this frame's Update. The position is still 0 afterwards, and the full 30
    // frames of the half-second clip are left to run.
    h.Step(1);
    ASSERT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(FramesUntilSilent(h, s), 30);
}

TEST_F(AudioTest, PlayRestartsAndLoopPlaysUntilStopped) {
    AudioSource* s = NewSource();
    s->clip = Lasting(1.0f);
    s->Play();
    h.Step(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->Play();  // from the start again
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // A full 60 frames from the second Play. Had the first 30 still counted, it would end after
    // 30.
    EXPECT_EQ(FramesUntilSilent(h, s), 60);

    s->loop = true;
    s->Play();
    h.Step(150);  // 2.5 clip lengths
    EXPECT_TRUE(s->isPlaying());
    // 150 frames are 2.5 s, so a one-second loop stands halfway through its third round.
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(AudioMixer::voiceCount(), 0);
}

TEST_F(AudioTest, PausedTimeDoesNotCount) {
    AudioSource* s = NewSource();
    s->clip = Lasting(0.5f);
    s->Play();
    h.Step(15);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    h.Step(100);
    // Shows the 15 frames played before the pause, 15 / 60 = 0.25 s, and nothing of the 100 that
    // followed.
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    s->UnPause();
    // The other half of the 30-frame clip, so playing goes on from where it was paused.
    EXPECT_EQ(FramesUntilSilent(h, s), 15);
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndStopWithIt) {
    AudioSource* s = NewSource();
    s->clip = Lasting(1.0f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Lasting(0.25f));
    s->PlayOneShot(Lasting(0.5f));
    // One voice for the looping clip and one for each one-shot.
    EXPECT_EQ(AudioMixer::voiceCount(), 3);
    // 20 frames are about 0.33 s, past the 0.25 s one-shot but short of the 0.5 s one. After 40
    // frames, about 0.67 s, only the looping clip is left.
    h.Step(20);
    EXPECT_EQ(AudioMixer::voiceCount(), 2);  // the short one ended
    h.Step(20);
    EXPECT_EQ(AudioMixer::voiceCount(), 1);
    EXPECT_TRUE(s->isPlaying());

    // A one-shot alone keeps the source playing until it ends.
    s->Stop();
    s->PlayOneShot(Lasting(0.5f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilSilent(h, s), 30);
    s->PlayOneShot(Lasting(0.5f));
    // Stop ends one-shots too, not just the clip.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioMixer::voiceCount(), 0);
}

TEST_F(AudioTest, DeactivatedDisabledOrDestroyedSourcesStop) {
    AudioSource* a = NewSource("a");
    AudioSource* b = NewSource("b");
    AudioSource* c = NewSource("c");
    // Each source gets a looping clip and a long one-shot, two voices apiece and six in all, so
    // each one switched off should take two away.
    for (AudioSource* s : {a, b, c}) {
        s->clip = Lasting(5.0f);
        s->loop = true;
        s->Play();
        s->PlayOneShot(Lasting(5.0f));
    }
    ASSERT_EQ(AudioMixer::voiceCount(), 6);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(AudioMixer::voiceCount(), 4);
    b->SetEnabled(false);
    EXPECT_FALSE(b->isPlaying());
    Destroy(c->gameObject());
    // The count is read after a frame has passed, which gives the destroyed object time to go.
    h.Step(1);
    EXPECT_EQ(AudioMixer::voiceCount(), 0);

    // Playing a source that is switched off does nothing but say so.
    b->Play();
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Can not play a disabled audio source"));
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenTheSourceIsEnabled) {
    // Created inactive so that the clip and playOnAwake can be set before the source is enabled by
    // SetActive.
    GameObject* go = GameObject::Create("speaker", nullptr, false);
    auto* on = go->AddComponent<AudioSource>();
    on->clip = Lasting(1.0f);
    auto* off = go->AddComponent<AudioSource>();
    off->clip = Lasting(1.0f);
    off->playOnAwake = false;
    go->SetActive(true);
    EXPECT_TRUE(on->isPlaying());
    EXPECT_FALSE(off->isPlaying());
    // Instantiated copies take the settings, not the playing state, and start on their own.
    GameObject* copy = Instantiate(go);
    EXPECT_TRUE(copy->GetComponents<AudioSource>()[0]->isPlaying());
    // One voice from the original and one from its copy. The second source stays silent on both,
    // so its playOnAwake setting was copied too.
    EXPECT_EQ(AudioMixer::voiceCount(), 2);
}

}  // namespace

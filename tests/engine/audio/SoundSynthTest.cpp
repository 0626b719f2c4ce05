/*
 * Builds clips from short JSON descriptions and judges them by measuring their samples. Most tests
 * pass text through a helper that reports the builder's error, then look at the largest magnitude
 * or the rate of sign changes inside a window of time. A table of faulty descriptions checks that
 * each refusal names the field and the reason. The last tests write descriptions into a scratch
 * assets folder and load them through the resource and scene-field paths. These change the global
 * assets path, so it is saved before each test and put back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioTestKit.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"

using namespace audio_test;

namespace {

// Text that is not valid JSON makes parse throw and ends the test. A description the builder
// refuses is only recorded as a failure, with its message, and null is returned, so callers assert
// on the clip before using it.
std::shared_ptr<AudioClip> Synth(const std::string& text) {
    std::string error;
    auto clip = SoundSynth::Build(nlohmann::json::parse(text), "test", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// Largest magnitude within [from, to) seconds.
float Peak(const AudioClip& c, double from = 0, double to = 1e9) {
    const auto& d = c.data();
    const size_t a = static_cast<size_t>(from * c.frequency());
    // The end is limited to the clip's size, which lets the default of 1e9 seconds mean "to the
    // end". An empty window gives a peak of 0.
    const size_t b = std::min(d.size(), static_cast<size_t>(to * c.frequency()));
    float p = 0;
    for (size_t i = a; i < b; ++i)
        p = std::max(p, std::fabs(d[i]));
    return p;
}

// Frequency estimated from sign changes within [from, to) seconds.
double Frequency(const AudioClip& c, double from, double to) {
    const auto& d = c.data();
    const size_t a = static_cast<size_t>(from * c.frequency());
    // Unlike in Peak, the end is not limited to the clip's size, so the window must lie inside the
    // clip.
    const size_t b = static_cast<size_t>(to * c.frequency());
    int crossings = 0;
    // Starts one past the window's first sample because each step looks back at the one before.
    // Zero counts as positive, so a wave that touches zero without going below it adds no
    // crossing.
    for (size_t i = a + 1; i < b; ++i)
        if ((d[i - 1] < 0) != (d[i] < 0)) ++crossings;
    // A cycle crosses zero twice: 264 crossings in 0.3 s are 132 cycles, or 440 Hz. One crossing
    // more or less moves that result by about 1.7 Hz, so callers need a tolerance that suits the
    // window's length.
    return crossings / 2.0 / (to - from);
}

TEST(SoundSynth, LengthRateAndPeakOfADescribedClip) {
    auto clip = Synth(R"({"duration": 0.5, "sampleRate": 22050,
                          "layers": [{"wave": "sine", "frequency": 441, "volume": 0.5}]})");
    ASSERT_TRUE(clip);
    // 0.5 s at 22050 frames per second.
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // At 441 Hz a cycle is 50 samples, or 7.2 degrees each. The sample nearest the crest can be
    // 3.6 degrees off, which gives 0.499 instead of 0.5, hence the tolerance.
    EXPECT_NEAR(Peak(*clip), 0.5f, 2e-3f);
    EXPECT_NEAR(Frequency(*clip, 0.1, 0.4), 441.0, 10.0);
}

// The peak is given as a range because samples of a sine, triangle or saw can fall beside the
// crest and noise is random. A square sits at its full level, so both its bounds are the volume
// itself.
struct WaveCase {
    const char* wave;
    float minPeak, maxPeak;
};

class Waves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Waves, EachOscillatorReachesItsVolume) {
    const WaveCase& c = GetParam();
    auto clip = Synth(std::string(R"({"duration": 0.2, "layers": [{"wave": ")") + c.wave +
                      R"(", "frequency": 300, "volume": 0.6}]})");
    ASSERT_TRUE(clip);
    const float p = Peak(*clip);
    EXPECT_GE(p, c.minPeak);
    EXPECT_LE(p, c.maxPeak);
    // Noise has no pitch to measure. For the others the 0.16 s window holds 48 cycles, or 96
    // crossings, and the tolerance of 15 Hz allows an error of about four crossings.
    if (std::string(c.wave) != "noise") {
        EXPECT_NEAR(Frequency(*clip, 0.02, 0.18), 300.0, 15.0);
    }
}

// The wave's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, Waves,
                         ::testing::Values(WaveCase{"sine", 0.59f, 0.6f},
                                           WaveCase{"square", 0.6f, 0.6f},
                                           WaveCase{"triangle", 0.58f, 0.6f},
                                           WaveCase{"saw", 0.58f, 0.6f},
                                           WaveCase{"noise", 0.4f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.wave); });

TEST(SoundSynth, SweepMovesTheFrequency) {
    auto clip = Synth(R"({"duration": 1.0, "layers": [{"wave": "sine", "frequency": 200,
                          "frequencyEnd": 800}]})");
    ASSERT_TRUE(clip);
    // The measured value is the mean over the window. A linear sweep runs from 200 to 260 Hz in
    // the first tenth, mean 230, and from 740 to 800 Hz in the last, mean 770.
    EXPECT_NEAR(Frequency(*clip, 0.0, 0.1), 230.0, 20.0);
    EXPECT_NEAR(Frequency(*clip, 0.9, 1.0), 770.0, 25.0);
    // The linear sweep would be at 500 Hz half-way, well outside the tolerance used below, so the
    // check tells the two kinds apart.
    auto expo = Synth(R"({"duration": 1.0, "layers": [{"wave": "sine", "frequency": 200,
                          "frequencyEnd": 800, "sweep": "exponential"}]})");
    ASSERT_TRUE(expo);
    // Half-way an exponential sweep is at the geometric mean, 400 Hz.
    EXPECT_NEAR(Frequency(*expo, 0.45, 0.55), 400.0, 25.0);
}

// A square at the default volume has magnitude 1 throughout, so the peak in a window reads the
// envelope directly. Here it rises until 0.1 s, falls to 0.5 by 0.2 s, holds until 0.8 s and is
// released over the last 0.2 s.
TEST(SoundSynth, EnvelopeShapesTheLoudness) {
    auto clip = Synth(R"({"duration": 1.0, "layers": [{"wave": "square", "frequency": 100,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
    ASSERT_TRUE(clip);
    // A straight rise over 0.1 s has reached 0.2 after 0.02 s.
    EXPECT_LE(Peak(*clip, 0.0, 0.02), 0.2f);            // rising
    EXPECT_NEAR(Peak(*clip, 0.08, 0.12), 1.0f, 0.05f);  // top of the attack
    EXPECT_NEAR(Peak(*clip, 0.3, 0.7), 0.5f, 1e-3f);    // sustained
    // With 0.02 s of the 0.2 s release left, a tenth of the sustain level remains: 0.05.
    EXPECT_LE(Peak(*clip, 0.98, 1.0), 0.06f);           // released
    EXPECT_NEAR(clip->data().back(), 0.0f, 0.01f);
}

TEST(SoundSynth, LayersStartLateAndMixWithEchoLowPassAndClipping) {
    auto late = Synth(R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 200,
                          "start": 0.2, "duration": 0.1}]})");
    ASSERT_TRUE(late);
    // The quiet windows stop 1 ms short of the layer and begin again 1 ms after it, so rounding of
    // its edges to whole samples does not matter.
    EXPECT_EQ(Peak(*late, 0.0, 0.199), 0.0f);
    EXPECT_EQ(Peak(*late, 0.2, 0.3), 1.0f);
    EXPECT_EQ(Peak(*late, 0.301, 0.5), 0.0f);

    // The burst lasts 0.05 s and each echo is half as loud as the one before: 0.8 at the start,
    // 0.4 at 0.2 s and 0.2 at 0.4 s. The echo must itself be fed back, or the second repeat would
    // be missing.
    auto echo = Synth(R"({"duration": 0.6, "echo": {"delay": 0.2, "feedback": 0.5},
                          "layers": [{"wave": "square", "frequency": 200, "duration": 0.05,
                                      "volume": 0.8}]})");
    ASSERT_TRUE(echo);
    EXPECT_EQ(Peak(*echo, 0.06, 0.19), 0.0f);
    EXPECT_NEAR(Peak(*echo, 0.2, 0.25), 0.4f, 1e-3f);
    EXPECT_NEAR(Peak(*echo, 0.4, 0.45), 0.2f, 1e-3f);

    // The two descriptions differ only in the low-pass. The tone lies at 15 times the cut-off, so
    // it must lose at least three quarters of its peak. Only the second half is compared, which
    // leaves out the filter's start.
    auto bright = Synth(R"({"duration": 0.2, "layers": [{"wave": "square", "frequency": 3000}]})");
    auto dull = Synth(R"({"duration": 0.2, "lowpass": 200,
                          "layers": [{"wave": "square", "frequency": 3000}]})");
    ASSERT_TRUE(bright && dull);
    EXPECT_LT(Peak(*dull, 0.1, 0.2), 0.25f * Peak(*bright, 0.1, 0.2));

    // Two equal sines in step add up to 2, and the clip's volume doubles that to 4. The result has
    // to stop at exactly 1.
    auto loud = Synth(R"({"duration": 0.1, "volume": 2, "layers": [
        {"wave": "sine", "frequency": 100}, {"wave": "sine", "frequency": 100}]})");
    ASSERT_TRUE(loud);
    EXPECT_EQ(Peak(*loud), 1.0f);
}

// The field is the full path the error must quote, such as layers[0].wave; the reason is only a
// part of the message.
struct BadCase {
    const char* name;
    const char* json;
    const char* field;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadDescriptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescriptions, NameTheFieldAndTheFault) {
    const BadCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(SoundSynth::Build(nlohmann::json::parse(c.json), "bad", error));
    // The closing quote is part of the search, so "layers" is not satisfied by a message about
    // "layers[0].wave".
    EXPECT_NE(error.find(std::string("field \"") + c.field + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Each text is valid JSON, so the refusal comes from the builder and not the parser.
// StartsAfterEnd sits on the limit: a start equal to the duration is already too late.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadDescriptions,
    ::testing::Values(
        BadCase{"NoLayers", R"({"duration": 0.2})", "layers", "missing"},
        BadCase{"EmptyLayers", R"({"duration": 0.2, "layers": []})", "layers", "at least one"},
        BadCase{"NoDuration", R"({"layers": [{"wave": "sine", "frequency": 1}]})", "duration",
                "missing"},
        BadCase{"NegativeDuration",
                R"({"duration": -1, "layers": [{"wave": "sine", "frequency": 1}]})", "duration",
                "out of range"},
        BadCase{"UnknownWave",
                R"({"duration": 0.2, "layers": [{"wave": "sqare", "frequency": 100}]})",
                "layers[0].wave", "unknown value \"sqare\""},
        BadCase{"FrequencyMissing", R"({"duration": 0.2, "layers": [{"wave": "sine"}]})",
                "layers[0].frequency", "missing"},
        BadCase{"FrequencyNotNumber",
                R"({"duration": 0.2, "layers": [{"wave": "saw", "frequency": "high"}]})",
                "layers[0].frequency", "expected a number"},
        BadCase{"Misspelt", R"({"duration": 0.2, "layers": [{"wave": "sine", "frequncy": 100}]})",
                "layers[0].frequncy", "unknown field"},
        BadCase{"SustainTooHigh",
                R"({"duration": 0.2, "layers": [{"wave": "sine", "frequency": 100,
                    "envelope": {"sustain": 2}}]})",
                "layers[0].envelope.sustain", "out of range"},
        BadCase{
            "StartsAfterEnd",
            R"({"duration": 0.2, "layers": [{"wave": "sine", "frequency": 100, "start": 0.2}]})",
            "layers[0].start", "after the clip ends"},
        BadCase{"DutyOnSine",
                R"({"duration": 0.2, "layers": [{"wave": "sine", "frequency": 100, "duty": 0.3}]})",
                "layers[0].duty", "only a square"},
        BadCase{"EchoWithoutDelay",
                R"({"duration": 0.2, "echo": {"feedback": 0.3},
                    "layers": [{"wave": "sine", "frequency": 100}]})",
                "echo.delay", "missing"},
        BadCase{"NotAnObject", R"([1, 2])", "(top)", "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sound descriptions in a scratch assets folder, loaded as the game loads them.
class SoundAssets : public AudioTest {
  protected:
    void SetUp() override {
        oldAssets_ = Application::assetsPath();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("gapshot-sounds-" + std::to_string(::getpid()));
        // The folder must exist before the first Write: an output stream does not create folders,
        // and Write does not report a failed open.
        std::filesystem::create_directories(dir_ / "sounds");
        Write("blip", R"({"duration": 0.1, "layers": [{"wave": "square", "frequency": 880}]})");
        Write("bad", R"({"duration": 0.1, "layers": [{"wave": "bell", "frequency": 880}]})");
        // Cut off in the middle, so parsing itself fails, while "bad" parses and is refused for
        // its wave.
        Write("broken", R"({"duration": 0.1, "layers": [)");
        Application::setAssetsPath(dir_.string());
        RegisterAudioTypes();
    }
    void TearDown() override {
        Application::setAssetsPath(oldAssets_);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(dir_ / "sounds" / (name + ".json")) << text;
    }

    std::filesystem::path dir_;
    std::string oldAssets_;
};

TEST_F(SoundAssets, ClipsLoadByPathAndFaultsAreLoggedWithFileAndField) {
    auto blip = Resources::Load<AudioClip>("sounds/blip");
    ASSERT_TRUE(blip);
    EXPECT_EQ(blip->name(), "blip");
    // 0.1 s at the default rate of 22050, as no sampleRate is given.
    EXPECT_EQ(blip->samples(), 2205);
    // Compares pointers: the second load must return the same object, not an equal one.
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/blip"), blip);  // cached

    EXPECT_FALSE(Resources::Load<AudioClip>("sounds/bad"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "sounds/bad.json: field \"layers[0].wave\""));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "\"bell\""));
    EXPECT_FALSE(Resources::Load<AudioClip>("sounds/broken"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "sounds/broken.json: not valid JSON"));
    EXPECT_FALSE(Resources::Load<AudioClip>("sounds/missing"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "no sound description \"sounds/missing\""));
}

TEST_F(SoundAssets, SceneFieldsNameClipsByPath) {
    const TypeInfo* info = TypeRegistry::Find("AudioSource");
    ASSERT_NE(info, nullptr);
    auto c = info->create();
    // The cast to a reference throws when the type is wrong, so no null check follows. The
    // component belongs to `c`, which has to outlive `source`.
    auto& source = dynamic_cast<AudioSource&>(*c);
    FieldContext ctx;
    ctx.file = "scenes/test.json";
    info->FindField("clip")->read(source, nlohmann::json("sounds/blip"), ctx);
    info->FindField("loop")->read(source, nlohmann::json(true), ctx);
    info->FindField("spatialBlend")->read(source, nlohmann::json(1.0), ctx);
    info->FindField("playOnAwake")->read(source, nlohmann::json(false), ctx);
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip->name(), "blip");
    EXPECT_TRUE(source.loop);
    EXPECT_FLOAT_EQ(source.spatialBlend, 1.0f);
    EXPECT_FALSE(source.playOnAwake);
    // A scene field turns a clip that cannot be loaded into an exception, whereas Resources::Load
    // logs the fault and returns null.
    EXPECT_THROW(info->FindField("clip")->read(source, nlohmann::json("sounds/bad"), ctx),
                 LoadError);
}

}  // namespace

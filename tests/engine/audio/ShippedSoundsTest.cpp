// Every sound the game ships is synthesised from its description without a fault and without
// clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Application.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The folder is read at run time, so a newly added description is covered without touching this
// test.
TEST(ShippedSounds, EveryDescriptionMakesAClipThatDoesNotClip) {
    test::Harness h;
    const auto folder = std::filesystem::path(Application::assetsPath()) / "sounds";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Other file types are skipped; "sounds/x.json" is loaded as "sounds/x", without its
        // extension.
        if (entry.path().extension() != ".json") continue;
        const std::string name = "sounds/" + entry.path().stem().string();
        const auto clip = SoundSynth::LoadAsset(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
        float peak = 0;
        for (float s : clip->data())
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        // The bound is strict because mixing holds samples at exactly 1.0, so a clip that hit the
        // limit peaks at 1.0 and fails here.
        EXPECT_LT(peak, 1.0f) << name << " clips";
        ++count;
    }
    // An empty or half-copied folder would otherwise pass, since the loop would check little or
    // nothing.
    EXPECT_GE(count, 15);
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace engine

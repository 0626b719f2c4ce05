/*
 * Opens the audio output under a driver chosen through SDL_AUDIODRIVER, which must be set before
 * Open. The dummy driver has to give a working device, and an unknown one a warning and an output
 * that stays closed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/AudioOutput.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::test::EngineTest;

namespace {

class AudioOutputTest : public EngineTest {
  protected:
    // The environment belongs to the whole process, so the unknown driver's name would otherwise
    // reach later tests.
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

TEST_F(AudioOutputTest, OpensTheSilentDriverAndPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend::AudioOutput out;
    ASSERT_TRUE(out.Open());
    EXPECT_TRUE(out.isOpen());
    EXPECT_GT(out.sampleRate(), 0);
    out.SetPaused(true);
    out.Close();
    EXPECT_FALSE(out.isOpen());
}

TEST_F(AudioOutputTest, AMissingSoundDeviceIsAWarningNotAFailure) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    backend::AudioOutput out;
    EXPECT_FALSE(out.Open());
    EXPECT_FALSE(out.isOpen());
    out.SetPaused(false);  // harmless without a device
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "no sound"));
}

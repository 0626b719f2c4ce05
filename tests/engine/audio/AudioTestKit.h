#pragma once
// Clips with known contents for the audio tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace audio_test {

using namespace engine;

// A mono clip holding `value` in every frame.
inline std::shared_ptr<AudioClip> Constant(const std::string& name, int frames, int rate,
                                           float value) {
    return std::make_shared<AudioClip>(name, rate, 1,
                                       std::vector<float>(static_cast<size_t>(frames), value));
}

// A clip of `seconds` at 1000 frames per second.
inline std::shared_ptr<AudioClip> Lasting(float seconds, float value = 0.5f) {
    return Constant("tone", static_cast<int>(seconds * 1000.0f + 0.5f), 1000, value);
}

inline AudioSource* NewSource(const std::string& name = "speaker") {
    return GameObject::Create(name)->AddComponent<AudioSource>();
}

// One mixed buffer.
inline std::vector<float> MixFrames(int frames, int channels, int rate) {
    std::vector<float> out(static_cast<size_t>(frames * channels), 123.0f);
    AudioMixer::Mix(out.data(), frames, channels, rate);
    return out;
}

class AudioTest : public test::EngineTest {};

}  // namespace audio_test

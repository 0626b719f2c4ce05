#pragma once
// A sound as PCM: interleaved float samples in -1..1 at a sample rate, fixed once made, so the
// audio thread may read it while the game plays it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

class AudioClip {
  public:
    // `samples` holds frames x channels values, interleaved.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Frames (samples per channel).
    int samples() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }

  private:
    std::string name_;
    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> data_;
};

// Scene fields of type std::shared_ptr<AudioClip> name a clip by path ("sounds/fire").
template <>
struct AssetKind<AudioClip> {
    static constexpr const char* kName = "audioclip";
};

}  // namespace engine

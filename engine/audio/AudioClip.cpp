#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(std::max(1, frequency)),
      channels_(std::max(1, channels)),
      frames_(0),
      data_(std::move(samples)) {
    // A trailing partial frame cannot be played: drop it.
    frames_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
    data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

}  // namespace engine

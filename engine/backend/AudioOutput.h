#pragma once
// The sound device: SDL's audio thread asks the engine's mixer for every buffer. Opening fails
// softly (a warning), since a machine without sound can still play.
#include <cstdint>

namespace engine::backend {

class AudioOutput {
  public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // True when a device plays; false (after a logged warning) when none could be opened.
    bool Open();
    void Close();
    void SetPaused(bool paused);
    // Silence while the mixer goes on (sounds keep their places).
    void SetMuted(bool muted);
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return rate_; }

  private:
    uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
};

}  // namespace engine::backend

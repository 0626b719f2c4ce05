#pragma once
// The voices being heard and their mix. The game's sources start, change and stop voices on the
// main thread; the window backend's audio thread calls Mix for each buffer it needs. One lock
// guards the voice table; Mix allocates and frees nothing. Headless, nobody calls Mix and the
// voices simply stay silent.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

struct VoiceHandle {
    uint32_t index = 0;  // 0: no voice
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

struct VoiceParams {
    float gain = 1.0f;   // 0 for muted
    float pitch = 1.0f;  // playback speed factor (0..8)
    bool loop = false;
    bool paused = false;
};

class AudioMixer {
  public:
    static constexpr int kMaxVoices = 64;

    // Adds every playing voice into `interleavedOut` (frames x channels floats, overwritten),
    // resampled from each clip's rate to `sampleRate`; the sum is clipped to -1..1.
    static void Mix(float* interleavedOut, int frames, int channels, int sampleRate);

    // A new voice from `startSeconds` into the clip; an empty handle (and a warning) when every
    // voice is taken.
    static VoiceHandle Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                             double startSeconds = 0.0);
    static void Update(VoiceHandle voice, const VoiceParams& params);
    static void Seek(VoiceHandle voice, double seconds);
    static void Stop(VoiceHandle voice);
    static void StopAll();

    // Voices started and not stopped (a finished non-looping voice counts until stopped).
    static int voiceCount();
    static float masterVolume();
    static void setMasterVolume(float volume);
};

}  // namespace engine

#pragma once
// Plays clips on an object. Headless the playing state follows unscaled time: a non-looping
// sound stops being isPlaying once its clip's length (divided by pitch) has passed, a looping one
// plays until stopped; the mixer renders the same voices for the window's audio device.
// Deactivating, disabling or destroying the source stops everything it plays.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
  public:
    AudioSource() = default;
    // Copies the settings, not what is playing.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // playback speed
    bool mute = false;          // plays on, silently
    float spatialBlend = 0.0f;  // 0 flat, 1 fully spatial (kept; the mix has no listener yet)
    bool playOnAwake = true;    // starts `clip` each time the source becomes enabled

    // Plays `clip` from its start (restarting it when already playing).
    void Play();
    // Stops the clip and every one-shot; time returns to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once beside whatever plays, at volume x volumeScale; Stop ends it too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The clip or a one-shot is playing (a paused clip is not).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return static_cast<float>(main_.position); }
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // One frame of `seconds` of unscaled time (the audio hook calls it).
    void Advance(double seconds, int frame);
    int listSlot() const { return slot_.index; }
    void setListSlot(int index) { slot_.index = index; }

  private:
    struct Playback {
        std::shared_ptr<AudioClip> clip;
        VoiceHandle voice;
        double position = 0;  // seconds into the clip
        float volumeScale = 1.0f;
        bool loop = false;
        bool playing = false;
        int startFrame = 0;  // the frame it started in is not counted
    };
    // The source's place in the list the audio hook advances.
    struct Slot {
        int index = -1;
    };

    void Begin(Playback& p, const std::shared_ptr<AudioClip>& c, bool looping, float volumeScale);
    static void End(Playback& p);
    VoiceParams ParamsFor(const Playback& p) const;
    // Returns false once a non-looping playback ran out.
    bool AdvancePlayback(Playback& p, double seconds, int frame);
    void SyncVoices();

    Playback main_;
    std::vector<Playback> oneShots_;
    bool paused_ = false;
    Slot slot_;
};

}  // namespace engine

/*
 * Tracks what a source plays by its own clock and mirrors it into mixer voices. Enabling puts the
 * source in a shared list that the engine's audio system walks; disabling or destroying it stops
 * its sounds and takes it out. Begin and End open and close a playback together with its voice,
 * while Advance moves the positions, drops what has run out and has SyncVoices send the current
 * settings on. The clock never reads the mixer back, so a playback that got no voice still runs
 * its full length, silently.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Float frame times summed over many frames fall a hair short of round lengths.
constexpr double kTimeTolerance = 1e-5;

// Every enabled source, advanced once a frame at the end of the frame.
struct SourceList {
    std::vector<AudioSource*> sources;
};

SourceList& L() {
    // Never destroyed: sources freed during static destruction still leave it.
    static SourceList* list = new SourceList();
    return *list;
}

void AdvanceAll() {
    const auto& ts = TimeState::Get();
    auto& list = L().sources;
    // Advancing calls no game code, so the list holds still while it is walked.
    for (AudioSource* s : list)
        s->Advance(ts.unscaledDeltaTime, ts.frameCount);
}

void Enlist(AudioSource* s) {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        OnReset([] {
            // Marks the sources as unlisted before the list is emptied; otherwise a later Delist
            // would use an old place in an empty list.
            for (AudioSource* s : L().sources)
                s->setListSlot(-1);
            L().sources.clear();
        });
    }
    if (!Engine::Get().HasSystem(EngineSystem::Audio))
        Engine::Get().SetSystem(EngineSystem::Audio, AdvanceAll);
    if (s->listSlot() >= 0) return;
    s->setListSlot(static_cast<int>(L().sources.size()));
    L().sources.push_back(s);
}

void Delist(AudioSource* s) {
    auto& v = L().sources;
    const int slot = s->listSlot();
    if (slot < 0) return;
    const size_t i = static_cast<size_t>(slot);
    // Fills the gap with the last source, so nothing is shifted and order is not kept: removing A
    // from A, B, C leaves C, B, and C's slot becomes 0.
    if (i + 1 != v.size()) {
        v[i] = v.back();
        v[i]->setListSlot(slot);
    }
    v.pop_back();
    s->setListSlot(-1);
}

// The frame a playback starts in: outside a frame (set-up code, tests) the next frame counts.
int StartFrame() {
    const int frame = Time::frameCount();
    // AdvancePlayback skips the frame equal to this value. Started inside frame 7, a sound first
    // moves in frame 8; outside a frame with the count at 7, the 6 stored here matches no later
    // frame.
    return Engine::Get().insideFrame() ? frame : frame - 1;
}

}  // namespace

// Playbacks, pause state and list slot keep their defaults. A copied voice handle would let one
// source stop the other's sound, and a copied slot would claim the other's place in the list.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o),
      clip(o.clip),
      loop(o.loop),
      volume(o.volume),
      pitch(o.pitch),
      mute(o.mute),
      spatialBlend(o.spatialBlend),
      playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
    Stop();
    Delist(this);
}

void AudioSource::OnEnable() {
    Enlist(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Delist(this);
}

VoiceParams AudioSource::ParamsFor(const Playback& p) const {
    VoiceParams v;
    // The scale has no upper limit: volume 0.5 with scale 2 gives gain 1.
    v.gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, p.volumeScale);
    v.pitch = std::max(0.0f, pitch);
    v.loop = p.loop;
    v.paused = paused_;
    return v;
}

void AudioSource::Begin(Playback& p, const std::shared_ptr<AudioClip>& c, bool looping,
                        float volumeScale) {
    // Releases the old voice before its handle is overwritten. End also clears p.clip, so `c` must
    // not refer to that same pointer.
    End(p);
    p.clip = c;
    p.loop = looping;
    p.volumeScale = volumeScale;
    p.position = 0;
    p.playing = true;
    p.startFrame = StartFrame();
    p.voice = AudioMixer::Start(c, ParamsFor(p));
}

void AudioSource::End(Playback& p) {
    if (p.voice) AudioMixer::Stop(p.voice);
    p.voice = {};
    p.clip.reset();
    p.playing = false;
    p.position = 0;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    paused_ = false;
    if (!clip) {
        End(main_);
        return;
    }
    Begin(main_, clip, loop, 1.0f);
    // The new voice already has its settings; this lets one-shots that were paused before Play go
    // on as well.
    SyncVoices();
}

void AudioSource::Stop() {
    End(main_);
    for (Playback& p : oneShots_)
        End(p);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    SyncVoices();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    SyncVoices();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    if (!oneShot) return;
    oneShots_.emplace_back();
    // On a paused source the new voice starts paused too, since ParamsFor reads paused_, and waits
    // for UnPause or Play.
    Begin(oneShots_.back(), oneShot, false, volumeScale);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // Advance erases finished one-shots, so a list with entries means something still runs.
    return main_.playing || !oneShots_.empty();
}

void AudioSource::setTime(float seconds) {
    if (!main_.playing || !main_.clip) return;
    main_.position =
        std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(main_.clip->length()));
    if (main_.voice) AudioMixer::Seek(main_.voice, main_.position);
}

bool AudioSource::AdvancePlayback(Playback& p, double seconds, int frame) {
    if (!p.playing || p.startFrame == frame) return true;
    p.position += seconds * std::max(0.0f, pitch);
    const double length = p.clip->length();
    // With the tolerance, a 1 s clip at 0.999995 s counts as finished now and not one frame later.
    if (p.position + kTimeTolerance < length) return true;
    if (!p.loop || length <= 0) return false;
    // Keeps the overshoot, so the loop does not drift: 1.25 s in a 1 s clip becomes 0.25 s.
    p.position = std::fmod(p.position, length);
    return true;
}

void AudioSource::Advance(double seconds, int frame) {
    if (paused_) return;
    // `loop` may change during play; turning it off lets the clip run to its end and stop there.
    main_.loop = loop;
    if (main_.playing && !AdvancePlayback(main_, seconds, frame)) End(main_);
    for (size_t i = 0; i < oneShots_.size();) {
        if (AdvancePlayback(oneShots_[i], seconds, frame)) {
            ++i;
            continue;
        }
        End(oneShots_[i]);
        // The next one-shot slides into place i, so i must not move on.
        oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
    }
    // Volume, pitch and mute are plain fields without setters, so changes made during play reach
    // the mixer here.
    SyncVoices();
}

void AudioSource::SyncVoices() {
    if (main_.voice) AudioMixer::Update(main_.voice, ParamsFor(main_));
    for (const Playback& p : oneShots_)
        if (p.voice) AudioMixer::Update(p.voice, ParamsFor(p));
}

}  // namespace engine

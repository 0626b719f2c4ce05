/*
 * Keeps a fixed table of sounding clips and sums them into the buffer the audio thread hands in. A
 * voice is reached through a handle of slot index and generation, so a handle kept after its slot
 * was released finds nothing and calls with it do nothing. Start fills a slot, Mix moves the
 * cursors forward, and Stop or StopAll gives slots back; running past the clip's end does not. The
 * table, the master volume and the warning flag are touched only under the one lock in MixerState.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SlotPool.h"

namespace engine {
namespace {

struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double cursor = 0;  // in clip frames
    VoiceParams params;
    bool ended = false;  // a non-looping voice ran past its clip's end
};

struct MixerState {
    std::mutex lock;
    SlotPool<Voice> voices{static_cast<uint32_t>(
        AudioMixer::kMaxVoices)};  // a handle is a slot's index and generation
    float master = 1.0f;
    // Set by the first dropped sound, so a full table is logged once and not per sound; StopAll
    // clears it.
    bool warnedFull = false;
};

MixerState& M() {
    // Never destroyed: the audio thread may still call in while the program exits.
    static MixerState* state = new MixerState();
    return *state;
}

// Called from the main-thread entry points only.
void EnsureResetRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    OnReset([] {
        AudioMixer::StopAll();
        AudioMixer::setMasterVolume(1.0f);
    });
}

Voice* Find(MixerState& m, VoiceHandle h) { return m.voices.Find(h.index, h.generation); }

float ClipSample(const float* data, int channels, int frame, int channel) {
    return data[static_cast<size_t>(frame) * static_cast<size_t>(channels) +
                static_cast<size_t>(channel)];
}

// One output frame's value for output channel `oc` from clip frames i0 and i1 mixed by `frac`.
float Interpolated(const float* data, int clipChannels, int i0, int i1, float frac, int oc,
                   int outChannels) {
    auto at = [&](int ch) {
        const float a = ClipSample(data, clipChannels, i0, ch);
        const float b = ClipSample(data, clipChannels, i1, ch);
        return a + (b - a) * frac;
    };
    // A mono clip goes to every output channel at full level.
    if (clipChannels == 1) return at(0);
    // Mono output gets the average of the clip's channels: 0.8 and 0.4 give 0.6, never more than
    // the loudest one.
    if (outChannels == 1) {
        float sum = 0;
        for (int ch = 0; ch < clipChannels; ++ch)
            sum += at(ch);
        return sum / static_cast<float>(clipChannels);
    }
    // Otherwise channels map one to one, and outputs beyond the clip's channels get nothing: a
    // stereo clip on six outputs fills the first two.
    return oc < clipChannels ? at(oc) : 0.0f;
}

void Render(Voice& v, float* out, int frames, int channels, int sampleRate, float master) {
    const AudioClip& clip = *v.clip;
    const int n = clip.samples();
    if (n <= 0) {
        v.ended = true;
        return;
    }
    const float* data = clip.data().data();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1 steps by 0.5,
    // so every second output frame falls halfway between two clip frames.
    const double step = static_cast<double>(clip.frequency()) / sampleRate *
                        std::clamp(static_cast<double>(v.params.pitch), 0.0, 8.0);
    const float gain = v.params.gain * master;
    for (int f = 0; f < frames; ++f) {
        // Tested before reading, so i0 below stays inside the clip. A loop keeps the overshoot:
        // cursor 100.5 in a clip of 100 frames goes on at 0.5.
        if (v.cursor >= n) {
            if (!v.params.loop) {
                v.ended = true;
                return;
            }
            v.cursor = std::fmod(v.cursor, static_cast<double>(n));
        }
        const int i0 = static_cast<int>(v.cursor);
        // When looping, the last frame blends into the first, so the seam has no step; otherwise
        // it blends with itself.
        const int i1 = i0 + 1 < n ? i0 + 1 : (v.params.loop ? 0 : i0);
        const float frac = static_cast<float>(v.cursor - i0);
        float* o = out + static_cast<size_t>(f) * static_cast<size_t>(channels);
        for (int oc = 0; oc < channels; ++oc)
            o[oc] += gain * Interpolated(data, clip.channels(), i0, i1, frac, oc, channels);
        v.cursor += step;
    }
}

}  // namespace

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    // The buffer is already silent here, so a rate that cannot be used still leaves defined
    // output.
    if (sampleRate <= 0) return;
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    // Slot 0 is skipped because index 0 means "no voice" in a handle.
    for (uint32_t i = 1; i < m.voices.slotCount(); ++i) {
        Voice& v = m.voices[i];
        if (!m.voices.live(i) || v.ended || v.params.paused || !v.clip) continue;
        Render(v, out, frames, channels, sampleRate, m.master);
    }
    // Limits the sum and not the single voices: 0.8 and 0.5 together make 1.3 and come out as 1.
    for (size_t i = 0, total = static_cast<size_t>(frames) * static_cast<size_t>(channels);
         i < total; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

VoiceHandle AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                              double startSeconds) {
    if (!clip) return {};
    EnsureResetRegistered();
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    if (const uint32_t i = m.voices.Acquire()) {
        Voice& v = m.voices[i];
        v.ended = false;
        v.params = params;
        // Reads the frequency before `clip` is moved into the voice. A start past the end is let
        // through; Render then ends or wraps the voice.
        v.cursor = std::max(0.0, startSeconds) * clip->frequency();
        v.clip = std::move(clip);
        return VoiceHandle{i, m.voices.generation(i)};
    }
    if (!m.warnedFull) {
        m.warnedFull = true;
        Debug::LogWarning(fmt::format("Audio: all {} voices are playing; a sound was dropped",
                                      static_cast<int>(kMaxVoices)));
    }
    return {};
}

void AudioMixer::Update(VoiceHandle h, const VoiceParams& params) {
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    if (Voice* v = Find(m, h)) v->params = params;
}

void AudioMixer::Seek(VoiceHandle h, double seconds) {
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    if (Voice* v = Find(m, h)) {
        v->cursor = std::max(0.0, seconds) * v->clip->frequency();
        // A voice that ran out still holds its slot and clip, so seeking back makes it sound
        // again.
        v->ended = false;
    }
}

void AudioMixer::Stop(VoiceHandle h) {
    std::shared_ptr<const AudioClip> released;  // freed after the lock is let go
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    if (Voice* v = Find(m, h)) {
        released = std::move(v->clip);
        m.voices.Release(h.index);
    }
}

void AudioMixer::StopAll() {
    // One place per slot, with place 0 unused. Being a local array declared before the guard, it
    // needs no allocation and frees the clips after unlocking.
    std::array<std::shared_ptr<const AudioClip>, kMaxVoices + 1> released;
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    for (uint32_t i = 1; i < m.voices.slotCount(); ++i) {
        if (!m.voices.live(i)) continue;
        released[i] = std::move(m.voices[i].clip);
        m.voices.Release(i);
    }
    m.warnedFull = false;
}

int AudioMixer::voiceCount() {
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    return static_cast<int>(m.voices.liveCount());
}

float AudioMixer::masterVolume() {
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.master;
}

void AudioMixer::setMasterVolume(float volume) {
    EnsureResetRegistered();
    MixerState& m = M();
    std::lock_guard<std::mutex> guard(m.lock);
    // Only negative values are cut; a volume above 1 amplifies, up to the limit Mix puts on the
    // sum.
    m.master = std::max(0.0f, volume);
}

}  // namespace engine

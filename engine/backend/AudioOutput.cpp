/*
 * Plays the mixer's output through an SDL device. Once Open has started the device, SDL's audio
 * thread calls a fill function, which has AudioMixer write straight into SDL's buffer. That thread
 * and the caller share one global record, in which only the atomic mute flag changes.
 */
#include "engine/backend/AudioOutput.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine::backend {
namespace {

struct Format {
    int rate;
    int channels;
    std::atomic<bool> muted{false};
};

void Fill(void* user, Uint8* stream, int bytes) {
    const auto* f = static_cast<const Format*>(user);
    // A stereo buffer of 8192 bytes holds 2048 floats, hence 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / f->channels;
    AudioMixer::Mix(reinterpret_cast<float*>(stream), frames, f->channels, f->rate);
    // Muting wipes the buffer after mixing, so the mixer has still advanced. Relaxed order is
    // enough because the flag guards no other data.
    if (f->muted.load(std::memory_order_relaxed))
        std::memset(stream, 0, static_cast<size_t>(bytes));
}

// Lives as long as the process: the audio thread may still read it while the device closes.
Format gFormat{48000, 2, {}};

}  // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Fill;
    want.userdata = &gFormat;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    // SDL opens devices paused; the callback starts running only here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Close() {
    // Makes a second Close harmless and keeps each subsystem quit paired with one successful Open.
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::SetMuted(bool muted) { gFormat.muted.store(muted, std::memory_order_relaxed); }

void AudioOutput::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace engine::backend

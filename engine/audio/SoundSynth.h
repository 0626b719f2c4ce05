#pragma once
// Sound clips made from small JSON descriptions, so the game ships its sounds as data
// (assets/sounds/<name>.json). A description:
//
//   {
//     "duration": 0.3,              seconds, required (0 < d <= 30)
//     "sampleRate": 22050,          optional, 8000..96000
//     "volume": 0.8,                optional gain of the whole mix (0..4), default 1
//     "seed": 7,                    optional, for the noise oscillator
//     "layers": [                   required, at least one; summed
//       { "wave": "square",         sine | square | triangle | saw | noise
//         "frequency": 880,         Hz at the layer's start (> 0; for noise the rate at which
//                                   new random values are drawn, optional: every sample)
//         "frequencyEnd": 220,      optional: Hz at the layer's end (a sweep)
//         "sweep": "exponential",   optional: linear (default) or exponential
//         "duty": 0.25,             optional, square only (0..1), default 0.5
//         "volume": 0.5,            optional (0..4), default 1
//         "start": 0.05,            optional seconds into the clip, default 0
//         "duration": 0.2,          optional, default to the clip's end
//         "envelope": { "attack": 0.01, "decay": 0.05, "sustain": 0.6, "release": 0.1 } }
//     ],                            envelope optional; times in seconds, sustain a level 0..1
//     "lowpass": 3000,              optional cutoff in Hz of a gentle low-pass over the mix
//     "echo": { "delay": 0.1, "feedback": 0.4 }   optional repeats, each `feedback` as loud
//   }
//
// The result is a mono clip of exactly duration x sampleRate frames, clipped to -1..1.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundSynth {
  public:
    // The clip of a description; null with `error` naming the field and the fault.
    static std::shared_ptr<AudioClip> Build(const nlohmann::json& description,
                                            const std::string& name, std::string& error);
    // Parses and builds; faults are logged as errors naming `file` and the field; null then.
    static std::shared_ptr<AudioClip> FromText(const std::string& text, const std::string& name,
                                               const std::string& file);
    // The resource loader of kind "audioclip": "sounds/<name>" from assets/sounds/<name>.json.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& path);
};

}  // namespace engine

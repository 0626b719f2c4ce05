/*
 * Turns a JSON sound description into a mono clip. LoadAsset finds and reads the file, FromText
 * parses it, and Build checks it and renders the samples. Read turns the JSON into a Description
 * whose values are all within range, so the rendering code does no checks of its own. The first
 * fault found is thrown with its field path, caught in Build and returned as text, and the caller
 * gets a null clip. The same description gives the same samples each time, because noise comes
 * from a seed in the description.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;
constexpr double kTwoPi = 6.283185307179586;

// A fault in a description: the field's path and what is wrong with it.
struct Fault : std::runtime_error {
    std::string field;
    Fault(std::string f, const std::string& what) : std::runtime_error(what), field(std::move(f)) {}
};

// Builds paths such as "layers[0].envelope.attack"; at the top level, where the path is empty, the
// key stands alone.
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Reads the fields of one JSON object, naming each by its path in faults.
class Fields {
  public:
    // Refuses keys outside `known`, so a misspelt optional field is reported instead of quietly
    // taking its default. Only a reference to `j` is kept, so the JSON must outlive this reader.
    Fields(const Json& j, std::string path, std::initializer_list<const char*> known)
        : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) throw Fault(path_.empty() ? "(top)" : path_, "expected an object");
        for (const auto& [key, value] : j_.items()) {
            (void)value;
            if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) ==
                known.end())
                throw Fault(Join(path_, key), "unknown field");
        }
    }

    bool Has(const char* key) const { return j_.contains(key); }
    std::string PathOf(const char* key) const { return Join(path_, key); }
    const Json& Get(const char* key) const { return j_.at(key); }

    // A number within [lo, hi] (above lo when `aboveLo`); `fallback` when absent, or a fault
    // when there is none.
    double Number(const char* key, std::optional<double> fallback, double lo, double hi,
                  bool aboveLo = false) const {
        // The fallback is returned without a range check. That lets a caller use a value that may
        // not be written: an absent lowpass gives 0 for "none", while a written 0 is a fault.
        if (!Has(key)) {
            if (!fallback) throw Fault(PathOf(key), "missing (a number is required)");
            return *fallback;
        }
        const Json& v = j_.at(key);
        if (!v.is_number()) throw Fault(PathOf(key), "expected a number");
        const double d = v.get<double>();
        // The upper bound is allowed, the lower one only without `aboveLo`: a duration within 0 to
        // 30 accepts 30 but refuses 0.
        if (!std::isfinite(d) || d > hi || (aboveLo ? d <= lo : d < lo))
            throw Fault(PathOf(key), fmt::format("{} is out of range ({} {} .. {})", d,
                                                 aboveLo ? "above" : "from", lo, hi));
        return d;
    }

    std::string Choice(const char* key, std::initializer_list<const char*> options,
                       std::optional<std::string> fallback) const {
        std::string list;
        for (const char* o : options)
            list += list.empty() ? std::string(o) : std::string(", ") + o;
        if (!Has(key)) {
            if (!fallback) throw Fault(PathOf(key), "missing (one of " + list + ")");
            return *fallback;
        }
        const Json& v = j_.at(key);
        if (!v.is_string()) throw Fault(PathOf(key), "expected a string (one of " + list + ")");
        const std::string s = v.get<std::string>();
        for (const char* o : options)
            if (s == o) return s;
        throw Fault(PathOf(key), "unknown value \"" + s + "\" (expected one of " + list + ")");
    }

  private:
    const Json& j_;
    std::string path_;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0, decay = 0, sustain = 1, release = 0;

    // Gain at `t` seconds into a layer of `length` seconds. With attack 0.1, decay 0.1, sustain
    // 0.5, release 0.2 and length 1, it is 0.5 at 0.05 (rising), 0.75 at 0.15 (falling to
    // sustain), 0.5 at 0.5 and 0.25 at 0.9.
    double Gain(double t, double length) const {
        double g = sustain;
        if (attack > 0 && t < attack)
            g = t / attack;
        else if (decay > 0 && t < attack + decay)
            g = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        // Release scales whatever the earlier stages gave, so a short layer whose attack and
        // release overlap gets both, without a jump.
        if (release > 0 && t > length - release) g *= std::max(0.0, (length - t) / release);
        return g;
    }
};

struct Layer {
    Wave wave = Wave::Sine;
    double frequency = 440;  // 0 for noise drawn every sample
    double frequencyEnd = 440;
    bool exponential = false;
    double duty = 0.5;
    double volume = 1;
    double start = 0;
    double duration = 0;
    Envelope envelope;
};

struct Description {
    double duration = 0;
    int sampleRate = 22050;
    double volume = 1;
    uint32_t seed = 1;
    std::vector<Layer> layers;
    double lowpass = 0;  // 0: none
    double echoDelay = 0;
    double echoFeedback = 0;
};

Wave WaveOf(const std::string& s) {
    if (s == "square") return Wave::Square;
    if (s == "triangle") return Wave::Triangle;
    if (s == "saw") return Wave::Saw;
    if (s == "noise") return Wave::Noise;
    // Choice has already refused unknown names, so what is left here is "sine".
    return Wave::Sine;
}

Layer ReadLayer(const Json& j, const std::string& path, double clipDuration) {
    Fields f(j, path,
             {"wave", "frequency", "frequencyEnd", "sweep", "duty", "volume", "start", "duration",
              "envelope"});
    Layer l;
    l.wave = WaveOf(f.Choice("wave", {"sine", "square", "triangle", "saw", "noise"}, std::nullopt));
    const bool noise = l.wave == Wave::Noise;
    // Noise may leave the frequency out or set it to 0; the other waves need one above 0.
    l.frequency =
        f.Number("frequency", noise ? std::optional<double>(0.0) : std::nullopt, 0, 48000, !noise);
    // Without an end frequency the pitch stays constant, as start and end are equal.
    l.frequencyEnd = f.Number("frequencyEnd", l.frequency, 0, 48000, !noise);
    l.exponential = f.Choice("sweep", {"linear", "exponential"}, "linear") == "exponential";
    // The sweep divides by the start frequency and raises the ratio to a power, so neither may be
    // 0. Only noise can arrive here with a 0.
    if (l.exponential && (l.frequency <= 0 || l.frequencyEnd <= 0))
        throw Fault(f.PathOf("sweep"), "an exponential sweep needs both frequencies above 0");
    l.duty = f.Number("duty", 0.5, 0, 1, true);
    if (f.Has("duty") && l.wave != Wave::Square)
        throw Fault(f.PathOf("duty"), "only a square wave has a duty");
    l.volume = f.Number("volume", 1.0, 0, 4);
    l.start = f.Number("start", 0.0, 0, clipDuration);
    if (l.start >= clipDuration) throw Fault(f.PathOf("start"), "starts after the clip ends");
    // By default the layer lasts to the end of the clip: start 0.5 in a 2 s clip gives 1.5. A
    // longer written value is accepted, and RenderLayer cuts it at the clip's end.
    l.duration = f.Number("duration", clipDuration - l.start, 0, 30, true);
    if (f.Has("envelope")) {
        Fields e(f.Get("envelope"), f.PathOf("envelope"),
                 {"attack", "decay", "sustain", "release"});
        l.envelope.attack = e.Number("attack", 0.0, 0, 30);
        l.envelope.decay = e.Number("decay", 0.0, 0, 30);
        l.envelope.sustain = e.Number("sustain", 1.0, 0, 1);
        l.envelope.release = e.Number("release", 0.0, 0, 30);
    }
    return l;
}

Description Read(const Json& j) {
    Fields f(j, "",
             {"duration", "sampleRate", "volume", "seed", "layers", "lowpass", "echo", "name"});
    Description d;
    // Read first, because the layers' start times and the echo delay are checked against it.
    d.duration = f.Number("duration", std::nullopt, 0, 30, true);
    const double rate = f.Number("sampleRate", 22050.0, 8000, 96000);
    if (rate != std::floor(rate)) throw Fault("sampleRate", "expected a whole number");
    d.sampleRate = static_cast<int>(rate);
    d.volume = f.Number("volume", 1.0, 0, 4);
    // The upper bound is the largest uint32_t, which keeps the conversion defined; a fraction is
    // dropped.
    d.seed = static_cast<uint32_t>(f.Number("seed", 1.0, 0, 4294967295.0));
    if (!f.Has("layers")) throw Fault("layers", "missing (a list of at least one layer)");
    const Json& layers = f.Get("layers");
    if (!layers.is_array() || layers.empty())
        throw Fault("layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers.size(); ++i)
        d.layers.push_back(ReadLayer(layers[i], fmt::format("layers[{}]", i), d.duration));
    // The cutoff may reach half the sample rate, the highest frequency the samples can hold: 11025
    // at 22050 Hz. The sample rate must therefore be read before this.
    d.lowpass = f.Number("lowpass", 0.0, 0, d.sampleRate / 2.0, true);
    if (f.Has("echo")) {
        Fields e(f.Get("echo"), "echo", {"delay", "feedback"});
        d.echoDelay = e.Number("delay", std::nullopt, 0, d.duration, true);
        d.echoFeedback = e.Number("feedback", 0.5, 0, 0.95);
    }
    return d;
}

// Deterministic noise, apart from the game's random source so sounds never disturb it.
class Noise {
  public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced by a fixed
    // value.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Scales the 32-bit state to -1..1.
        return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
    }

  private:
    uint32_t state_;
};

void RenderLayer(const Layer& l, int sampleRate, uint32_t seed, std::vector<float>& out) {
    const double sr = sampleRate;
    const size_t first = static_cast<size_t>(std::llround(l.start * sr));
    // Stops at the end of the buffer. Sweep and envelope still go by the layer's full duration, so
    // a layer cut off here does not reach its end frequency or finish its release.
    const size_t last =
        std::min(out.size(), static_cast<size_t>(std::llround((l.start + l.duration) * sr)));
    Noise noise(seed);
    float held = noise.Next();
    double phase = 0;
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / sr;
        const double u = std::min(1.0, t / l.duration);
        // Halfway from 400 to 1600 Hz, the exponential sweep is at 400 * 4^0.5 = 800 Hz and the
        // linear one at 1000 Hz.
        const double f = l.exponential ? l.frequency * std::pow(l.frequencyEnd / l.frequency, u)
                                       : l.frequency + (l.frequencyEnd - l.frequency) * u;
        double v = 0;
        switch (l.wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                // Phase runs from 0 to 1 in each cycle, so duty 0.25 is high for the first quarter
                // and low for the rest.
                v = phase < l.duty ? 1.0 : -1.0;
                break;
            case Wave::Triangle:
                // Starts at 1, falls to -1 at half the cycle and climbs back.
                v = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case Wave::Saw:
                v = 2.0 * phase - 1.0;
                break;
            case Wave::Noise:
                // With a frequency, one value is held for a whole cycle: 2205 Hz at 22050 samples
                // a second changes about every 10 samples. At 0 the phase stands still, so a value
                // is drawn per sample.
                v = f > 0 ? held : noise.Next();
                break;
        }
        out[i] += static_cast<float>(v * l.volume * l.envelope.Gain(t, l.duration));
        // Adding up the phase step by step, rather than computing it from t, keeps the wave
        // continuous while the frequency sweeps.
        phase += f / sr;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (l.wave == Wave::Noise) held = noise.Next();
        }
    }
}

std::vector<float> Render(const Description& d) {
    std::vector<float> out(static_cast<size_t>(std::llround(d.duration * d.sampleRate)), 0.0f);
    for (size_t i = 0; i < d.layers.size(); ++i)
        RenderLayer(d.layers[i], d.sampleRate, d.seed + static_cast<uint32_t>(i) * 7919u, out);
    if (d.lowpass > 0) {
        // One-pole filter: each output moves a fraction `a` of the way to its input. A cutoff of
        // 1000 Hz at 22050 samples a second gives about 0.25; a lower cutoff gives less and
        // smooths more.
        const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * d.lowpass / d.sampleRate));
        float y = 0;
        for (float& x : out) {
            y += a * (x - y);
            x = y;
        }
    }
    if (d.echoDelay > 0 && d.echoFeedback > 0) {
        // At least 1, as a lag of 0 would add each sample to itself. A delay of 0.1 s at 22050 Hz
        // is 2205 samples.
        const size_t lag =
            std::max<size_t>(1, static_cast<size_t>(std::llround(d.echoDelay * d.sampleRate)));
        const float fb = static_cast<float>(d.echoFeedback);
        // Works forwards in place, so the sample read back already holds earlier echoes: feedback
        // 0.5 repeats a click at 0.5, 0.25 and so on. The clip is not lengthened, and echoes past
        // its end are lost.
        for (size_t i = lag; i < out.size(); ++i)
            out[i] += fb * out[i - lag];
    }
    const float gain = static_cast<float>(d.volume);
    // Limited only here, after filter and echo, so layers may add up beyond 1 in between and be
    // brought back by a volume below 1.
    for (float& x : out)
        x = std::clamp(x * gain, -1.0f, 1.0f);
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::Build(const Json& description, const std::string& name,
                                             std::string& error) {
    // `error` is written only on failure. Other exceptions, such as running out of memory, pass
    // through to the caller.
    try {
        const Description d = Read(description);
        return std::make_shared<AudioClip>(name, d.sampleRate, 1, Render(d));
    } catch (const Fault& f) {
        error = "field \"" + f.field + "\": " + f.what();
    } catch (const Json::exception& e) {
        error = std::string("malformed description: ") + e.what();
    }
    return nullptr;
}

std::shared_ptr<AudioClip> SoundSynth::FromText(const std::string& text, const std::string& name,
                                                const std::string& file) {
    // With exceptions switched off, bad text gives a discarded value, which is tested next.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError(fmt::format("{}: not valid JSON", file));
        return nullptr;
    }
    std::string error;
    auto clip = Build(j, name, error);
    if (!clip) Debug::LogError(fmt::format("{}: {}", file, error));
    return clip;
}

std::shared_ptr<AudioClip> SoundSynth::LoadAsset(const std::string& path) {
    // The length test keeps a bare ".json" from counting as a name with an extension.
    const bool hasExtension = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    const std::string shown = hasExtension ? path : path + ".json";
    const std::string file = Resources::Locate(path, {".json"});
    if (file.empty()) {
        Debug::LogError(fmt::format("Audio: no sound description \"{}\" ({})", path, shown));
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file passes and is then reported by
    // FromText as invalid JSON.
    if (!in) {
        Debug::LogError(fmt::format("Audio: cannot read {}", shown));
        return nullptr;
    }
    // `shown` ends in ".json" in both cases, so five characters can be cut: "sounds/fire" and
    // "sounds/fire.json" both give the name "fire".
    std::string name = shown.substr(0, shown.size() - 5);
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    return FromText(text.str(), name, shown);
}

}  // namespace engine

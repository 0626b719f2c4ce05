/*
 * Keeps one shared set of ambient light and fog values behind the static accessors of
 * RenderSettings. Setters write straight into it without checks, while Read changes a copy and
 * stores it at the end. FogFactor turns the current fog values and a distance into a blend amount.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// The initial values here are also the defaults that Reset brings back.
struct State {
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
};

// Returns a reference, so the setters can assign through it.
State& S() { return StateResetWithEngine<State>(); }

template <class T>
void ReadOptional(const Json& j, const char* key, T& out, FieldContext& ctx) {
    // A missing key leaves `out` alone, so a partial object changes only what it names.
    if (!j.contains(key)) return;
    // A copy, so the caller's context keeps its own field name.
    FieldContext where = ctx;
    where.field = key;
    FieldCodec<T>::Read(j[key], out, where);
}

}  // namespace

Color RenderSettings::ambientLight() { return S().ambientLight; }
void RenderSettings::setAmbientLight(const Color& c) { S().ambientLight = c; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
void RenderSettings::setAmbientIntensity(float v) { S().ambientIntensity = v; }
bool RenderSettings::fog() { return S().fog; }
void RenderSettings::setFog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::setFogColor(const Color& c) { S().fogColor = c; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::setFogMode(FogMode m) { S().fogMode = m; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::setFogDensity(float d) { S().fogDensity = d; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::setFogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::setFogEndDistance(float d) { S().fogEnd = d; }
void RenderSettings::Reset() { S() = State{}; }

float RenderSettings::FogFactor(float distance) {
    const State& s = S();
    if (!s.fog) return 0.0f;
    // `keep` is the share of the original colour that survives; the result is what remains up to
    // 1.
    float keep = 1.0f;
    switch (s.fogMode) {
        case FogMode::Linear:
            // From 0 to 300, distance 75 keeps 0.75 and gives 0.25 fog. An end not beyond the
            // start would divide by zero or run backwards, so it means no fog.
            keep = s.fogEnd > s.fogStart ? (s.fogEnd - distance) / (s.fogEnd - s.fogStart) : 1.0f;
            break;
        case FogMode::Exponential:
            keep = std::exp(-s.fogDensity * distance);
            break;
        case FogMode::ExponentialSquared:
            // With density 0.01, distance 100 keeps exp(-1), about 0.37, and gives about 0.63 fog.
            keep = std::exp(-(s.fogDensity * distance) * (s.fogDensity * distance));
            break;
    }
    // Linear fog leaves 0 to 1 before its start and past its end, hence the clamp.
    return 1.0f - mathf::Clamp01(keep);
}

void RenderSettings::Read(const Json& j, FieldContext& ctx) {
    if (!j.is_object()) ctx.Fail("render settings must be an object");
    // Work on a copy: if a later field fails, the live settings stay as they were.
    State s = S();
    ReadOptional(j, "ambientLight", s.ambientLight, ctx);
    ReadOptional(j, "ambientIntensity", s.ambientIntensity, ctx);
    ReadOptional(j, "fog", s.fog, ctx);
    ReadOptional(j, "fogColor", s.fogColor, ctx);
    ReadOptional(j, "fogDensity", s.fogDensity, ctx);
    ReadOptional(j, "fogStartDistance", s.fogStart, ctx);
    ReadOptional(j, "fogEndDistance", s.fogEnd, ctx);
    if (j.contains("fogMode")) {
        FieldContext where = ctx;
        where.field = "fogMode";
        const Json& m = j["fogMode"];
        // Names must match exactly, including case; numbers are not accepted.
        if (m == "Linear")
            s.fogMode = FogMode::Linear;
        else if (m == "Exponential")
            s.fogMode = FogMode::Exponential;
        else if (m == "ExponentialSquared")
            s.fogMode = FogMode::ExponentialSquared;
        else
            where.Fail("expected \"Linear\", \"Exponential\" or \"ExponentialSquared\"");
    }
    S() = s;
}

}  // namespace engine

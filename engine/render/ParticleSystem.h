#pragma once
// Particle effects (sparks, bursts, glows), simulated on the CPU so that the headless game and
// the window show the same particles and a test can inspect them. The backend only draws
// particles() (see DrawList).
//
// Each system draws from its own random stream: seeded with `randomSeed`, or, with
// useAutoRandomSeed, from a per-run sequence (restarted by engine resets). Effects therefore
// never shift the game's own random draws, and a run replays exactly.
//
// Emission follows the system's transform: +Z is the cone's axis. A system that is not looping
// stops emitting after `duration` and reports !isPlaying() once its last particle has died.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Curve.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// A value drawn uniformly between min and max for each particle.
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float a, float b) : min(a), max(b) {}
};
struct IntRange {
    int min = 0, max = 0;
    IntRange() = default;
    IntRange(int v) : min(v), max(v) {}
    IntRange(int a, int b) : min(a), max(b) {}
};
// A colour blended at random between two.
struct ColorRange {
    Color a = Color::White(), b = Color::White();
    ColorRange() = default;
    ColorRange(const Color& c) : a(c), b(c) {}
    ColorRange(const Color& c0, const Color& c1) : a(c0), b(c1) {}
};

struct ParticleBurst {
    float time = 0;      // seconds into the cycle
    IntRange count{30};  // particles per burst
    int cycles = 1;      // how many times it repeats
    float interval = 0.01f;
};

enum class ParticleShape { Cone = 0, Sphere = 1, Hemisphere = 2, Box = 3, Circle = 4 };
enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticleRenderMode { Billboard = 0, Mesh = 1 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
enum class ParticleStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
    Vec3 position{0};  // in the simulation space
    Vec3 velocity{0};
    Color startColor = Color::White();
    Color color = Color::White();
    float startSize = 1;
    float size = 1;
    float rotation = 0;         // degrees about the view axis
    float angularVelocity = 0;  // degrees per second
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
  public:
    // Main settings.
    float duration = 5.0f;
    bool loop = true;
    FloatRange startDelay{0.0f};
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};
    FloatRange startAngularVelocity{0.0f};
    ColorRange startColor;
    float gravityModifier = 0.0f;  // times 9.81 downwards
    float drag = 0.0f;             // fraction of speed lost per second
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    // Where particles start and which way they fly.
    bool shapeEnabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // cone half-angle, degrees
    float shapeRadius = 1.0f;
    Vec3 shapeBoxSize{1, 1, 1};
    Vec3 shapeRotation{0, 0, 0};     // Euler degrees, turns the shape within the object
    float shapeRandomDirection = 0;  // 0 along the shape, 1 fully random

    // Over each particle's lifetime (time 0 at birth, 1 at death); used when enabled.
    bool colorOverLifetimeEnabled = false;
    Curve colorOverLifetime = Curve::Ramp(Color::White(), Color(1, 1, 1, 0));
    bool sizeOverLifetimeEnabled = false;
    Curve sizeOverLifetime = Curve::Ramp(1.0f, 0.0f);

    // Drawing.
    std::shared_ptr<Material> material;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<Mesh> mesh;  // for ParticleRenderMode::Mesh

    // Control. withChildren includes every active particle system below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, whatever the state.
    void Emit(int count);
    // Runs the simulation `seconds` forward (from the start when `restart`), then pauses.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return rt_.state == State::Playing; }
    bool isPaused() const { return rt_.state == State::Paused; }
    bool isStopped() const { return rt_.state == State::Stopped; }
    bool isEmitting() const { return isPlaying() && rt_.emitting; }
    // Playing, or with particles still alive (also in children when asked).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(rt_.particles.size()); }
    // Seconds into the current cycle.
    float time() const { return rt_.time; }
    const std::vector<Particle>& particles() const { return rt_.particles; }
    // A particle's position in world space, whatever the simulation space.
    Vec3 WorldPosition(const Particle& p) const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Advances the simulation by `dt` seconds of effect time (Update does this each frame).
    void Step(float dt);

  private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F fn);
    void Restart();
    void StepOnce(float dt);
    void EmitWindow(float t0, float t1);
    void Spawn(int count);
    void Finish();
    // The most particles these settings have alive at once (at most maxParticles).
    int PeakParticles() const;
    float Next01();
    float Draw(const FloatRange& r) { return r.min + (r.max - r.min) * Next01(); }
    Vec3 RandomUnit();

    // What a running effect has; a copy of the component starts without it.
    struct Runtime {
        State state = State::Stopped;
        bool emitting = false;
        float time = 0;
        float delayLeft = 0;
        float emitCarry = 0;
        uint64_t rng = 0;
        std::vector<Particle> particles;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    Runtime rt_;
};

}  // namespace engine

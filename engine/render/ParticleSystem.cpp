/*
 * Runs particle effects in short time slices. Update scales the frame time and passes it to Step,
 * which cuts it up for StepOnce; that ages and moves the living particles, lets EmitWindow turn
 * the elapsed part of the cycle into counts for Spawn, and ends with Finish, which stops an effect
 * that has run dry. The control calls reach child systems through ForEach. Random values all come
 * from rt_.rng, so the order of draws is part of the result: adding or moving one changes the
 * particles that follow for the same seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kMaxStep = 1.0f / 30.0f;

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Seeds for systems that pick their own, in a sequence that restarts with the engine.
uint32_t NextAutoSeed() {
    static uint64_t counter = 0;
    // The static initializer registers the reset callback once, on the first call, instead of once
    // per seed.
    static bool once = [] {
        OnReset([] { counter = 0; });
        return true;
    }();
    (void)once;
    uint64_t s = counter++ ^ 0x5DEECE66Dull;
    return static_cast<uint32_t>(SplitMix(s));
}

Color Multiply(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

}  // namespace

// Visits this system first. The child search can return this system as well, so it is skipped
// there to keep fn from running on it twice.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F fn) {
    fn(*this);
    if (!withChildren || !gameObject()) return;
    for (ParticleSystem* c : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (c != this) fn(*c);
}

float ParticleSystem::Next01() {
    // Keeps the top 24 bits, which a float holds exactly, so the result can reach
    // 16777215/16777216 but never 1.
    return static_cast<float>(SplitMix(rt_.rng) >> 40) * (1.0f / 16777216.0f);
}

Vec3 ParticleSystem::RandomUnit() {
    // A uniform height and a uniform angle spread directions evenly over the sphere. Rounding
    // could push the root's argument just below zero, hence the max.
    const float z = Next01() * 2.0f - 1.0f;
    const float phi = Next01() * 2.0f * mathf::kPi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

void ParticleSystem::Restart() {
    // Seeding comes first because the start delay below already draws from the stream. Living
    // particles are left alone; a caller wanting an empty start clears them itself.
    rt_.rng = useAutoRandomSeed ? NextAutoSeed() : randomSeed;
    rt_.state = State::Playing;
    rt_.emitting = true;
    rt_.time = 0;
    rt_.emitCarry = 0;
    rt_.delayLeft = std::max(0.0f, Draw(startDelay));
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.rt_.state == State::Paused)
            p.rt_.state = State::Playing;
        else if (p.rt_.state == State::Stopped)
            p.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) {
        p.rt_.state = State::Stopped;
        p.rt_.emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.rt_.particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // A stopped system with particles in flight can be paused too. Its emitting flag stays
        // false, so a later Play lets them die out without adding new ones.
        if (p.rt_.state == State::Playing || !p.rt_.particles.empty()) p.rt_.state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.rt_.particles.clear(); });
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForEach(withChildren, [seconds, restart](ParticleSystem& p) {
        if (restart) {
            p.rt_.particles.clear();
            p.Restart();
        } else if (p.rt_.state != State::Playing) {
            p.rt_.state = State::Playing;
            // Resuming an effect that has nothing left to emit or move would show nothing, so it
            // starts over.
            if (!p.rt_.emitting && p.rt_.particles.empty()) p.Restart();
        }
        p.Step(seconds);
        // Step may already have ended the effect through Finish; only one still playing is paused.
        if (p.rt_.state == State::Playing) p.rt_.state = State::Paused;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (isPlaying() || !rt_.particles.empty()) return true;
    if (!withChildren || !gameObject()) return false;
    for (ParticleSystem* c : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (c != this && (c->isPlaying() || c->particleCount() > 0)) return true;
    return false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    // Room for the effect's peak from its first use on: an effect copy kept in a pool then emits
    // without allocating.
    rt_.particles.reserve(static_cast<size_t>(PeakParticles()));
    if (playOnAwake) Play(false);
}

int ParticleSystem::PeakParticles() const {
    const float lifetime = std::max(0.0f, startLifetime.max);
    const float emitting = loop ? lifetime : std::min(lifetime, std::max(0.0f, duration));
    // The extra 1 covers the fraction carried between steps: looping at 10 per second with a
    // lifetime of 5 gives 51. If the duration is 2, ceil(5 / 2) = 3 cycles of bursts overlap.
    // Doubles keep large settings from overflowing before the cap.
    double peak = std::ceil(std::max(0.0f, rateOverTime) * emitting) + 1;
    // A looping effect whose particles outlive a cycle has several cycles' bursts alive.
    const double cycles = loop && duration > 0
                              ? std::max(1.0, std::ceil(static_cast<double>(lifetime) / duration))
                              : 1.0;
    for (const ParticleBurst& b : bursts)
        peak += (std::max(0, b.count.max) + 1.0) * std::max(1, b.cycles) * cycles;
    return static_cast<int>(std::min(peak, static_cast<double>(std::max(0, maxParticles))));
}

void ParticleSystem::OnDisable() {
    rt_.state = State::Stopped;
    rt_.emitting = false;
    rt_.particles.clear();
}

void ParticleSystem::Update() {
    if (rt_.state == State::Paused) return;
    // After Stop the remaining particles still need stepping until the last one dies.
    if (rt_.state == State::Stopped && rt_.particles.empty()) return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Step(dt * simulationSpeed);
}

void ParticleSystem::Step(float dt) {
    if (rt_.state == State::Paused || dt <= 0) return;
    // Short steps keep emission times and curved paths close to the exact ones.
    while (dt > 0) {
        const float h = std::min(dt, kMaxStep);
        StepOnce(h);
        dt -= h;
        if (rt_.state == State::Stopped && rt_.particles.empty()) break;
    }
}

void ParticleSystem::StepOnce(float dt) {
    // Age and move the living.
    std::erase_if(rt_.particles, [dt](Particle& p) {
        p.age += dt;
        // Removing the dead before the loop below keeps age / lifetime under 1 for the curves.
        return p.age >= p.lifetime;
    });
    Vec3 gravity(0, -kGravity * gravityModifier, 0);
    // Local particles turn with the object, so world down is converted to its frame; otherwise a
    // tilted emitter's particles would fall sideways.
    if (simulationSpace == ParticleSpace::Local && transform())
        gravity = glm::inverse(transform()->rotation()) * gravity;
    // Drag 2 over 0.02 s keeps 0.96 of the speed. The clamp stops a large drag from reversing the
    // motion.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : rt_.particles) {
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float t = p.age / p.lifetime;
        p.color = colorOverLifetimeEnabled
                      ? Multiply(p.startColor, colorOverLifetime.EvaluateColor(t))
                      : p.startColor;
        p.size =
            sizeOverLifetimeEnabled ? p.startSize * sizeOverLifetime.EvaluateFloat(t) : p.startSize;
    }

    // Emission follows movement, so new particles are not aged in the slice that creates them.
    if (rt_.state == State::Playing && rt_.emitting) {
        float span = dt;
        if (rt_.delayLeft > 0) {
            rt_.delayLeft -= dt;
            // Only the time past the delay emits: with 0.01 s left and a 0.03 s slice, span is
            // 0.02.
            span = rt_.delayLeft < 0 ? -rt_.delayLeft : 0.0f;
            rt_.delayLeft = std::max(0.0f, rt_.delayLeft);
        }
        if (span > 0) {
            // The floor also guarantees that the wrapping loop below ends when duration is zero.
            const float cycle = std::max(duration, 0.01f);
            float t0 = rt_.time, t1 = rt_.time + span;
            // With a cycle of 5, time 4.98 and span 0.03, the windows are 4.98 to 5 and 0 to 0.01,
            // so bursts at the start of the next cycle are not missed.
            if (loop) {
                while (t1 >= cycle) {
                    EmitWindow(t0, cycle);
                    t0 = 0;
                    t1 -= cycle;
                }
                EmitWindow(t0, t1);
                rt_.time = t1;
            } else {
                EmitWindow(t0, std::min(t1, cycle));
                rt_.time = std::min(t1, cycle);
                if (t1 >= cycle) rt_.emitting = false;
            }
        }
    }
    Finish();
}

void ParticleSystem::EmitWindow(float t0, float t1) {
    if (!emissionEnabled || t1 <= t0) return;
    // Fractions carry over: 10 per second over 0.03 s adds 0.3, so the fourth such window reaches
    // 1.2, spawns one and keeps 0.2.
    rt_.emitCarry += std::max(0.0f, rateOverTime) * (t1 - t0);
    const int n = static_cast<int>(rt_.emitCarry);
    rt_.emitCarry -= static_cast<float>(n);
    Spawn(n);
    for (const ParticleBurst& b : bursts)
        for (int k = 0; k < std::max(1, b.cycles); ++k) {
            const float bt = b.time + static_cast<float>(k) * std::max(0.0f, b.interval);
            // The window includes its start but not its end, so a burst on the border of two
            // windows fires once.
            if (bt >= t0 && bt < t1) {
                // The added 0.999 makes the maximum reachable after truncation: 2 to 4 draws from
                // 2 up to 4.999 and yields 2, 3 or 4.
                const float c = Draw(FloatRange(static_cast<float>(b.count.min),
                                                static_cast<float>(b.count.max) + 0.999f));
                Spawn(static_cast<int>(c));
            }
        }
}

void ParticleSystem::Spawn(int count) {
    const Quat shapeTurn = Euler(shapeRotation);
    const bool world = simulationSpace == ParticleSpace::World && transform();
    const Mat4 toWorld = world ? transform()->localToWorldMatrix() : Mat4(1.0f);
    // Directions take the rotation alone, so the object's scale moves the start points but does
    // not change the speed.
    const Quat turnWorld = world ? transform()->rotation() : Quat(1, 0, 0, 0);
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        Vec3 pos(0), dir(0, 0, 1);
        if (shapeEnabled) {
            switch (shape) {
                case ParticleShape::Cone: {
                    const float u = Next01(), v = Next01(), w = Next01();
                    // The square root fills the disc evenly: a quarter of the draws fall within
                    // half the radius, which is a quarter of the area.
                    const float r = shapeRadius * std::sqrt(u);
                    const float theta = 2.0f * mathf::kPi * v;
                    // Particles lean further out towards the rim, up to shapeAngle. With no radius
                    // to measure, the third draw sets the lean; it is taken in both cases, so the
                    // stream advances equally.
                    const float spread = shapeRadius > 1e-6f ? r / shapeRadius : std::sqrt(w);
                    const float tilt = shapeAngle * mathf::kDeg2Rad * spread;
                    pos = Vec3(r * std::cos(theta), r * std::sin(theta), 0);
                    dir = Vec3(std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta),
                               std::cos(tilt));
                    break;
                }
                case ParticleShape::Sphere:
                case ParticleShape::Hemisphere: {
                    dir = RandomUnit();
                    if (shape == ParticleShape::Hemisphere) dir.z = std::fabs(dir.z);
                    // The cube root does for volume what the square root does for area: half the
                    // radius holds an eighth of the particles.
                    pos = dir * (shapeRadius * std::cbrt(Next01()));
                    break;
                }
                case ParticleShape::Box: {
                    // Separate variables fix the order of the draws; as constructor arguments they
                    // could be evaluated in any order.
                    const float x = Next01(), y = Next01(), z = Next01();
                    pos = (Vec3(x, y, z) - 0.5f) * shapeBoxSize;
                    break;
                }
                case ParticleShape::Circle: {
                    const float u = Next01(), v = Next01();
                    const float theta = 2.0f * mathf::kPi * u;
                    pos = Vec3(std::cos(theta), std::sin(theta), 0) * (shapeRadius * std::sqrt(v));
                    dir = Vec3(std::cos(theta), std::sin(theta), 0);
                    break;
                }
            }
            pos = shapeTurn * pos;
            dir = shapeTurn * dir;
        }
        if (shapeRandomDirection > 0) {
            const Vec3 r = RandomUnit();
            const Vec3 mixed = dir + (r - dir) * mathf::Clamp01(shapeRandomDirection);
            // Opposite directions can cancel to almost zero, which cannot be normalized, so the
            // random one is used.
            dir = glm::length(mixed) > 1e-6f ? glm::normalize(mixed) : r;
        }
        Particle p;
        // The lower bound keeps the division by lifetime in StepOnce finite.
        p.lifetime = std::max(1e-4f, Draw(startLifetime));
        const float speed = Draw(startSpeed);
        p.startSize = p.size = Draw(startSize);
        p.rotation = Draw(startRotation);
        p.angularVelocity = Draw(startAngularVelocity);
        p.startColor = p.color = engine::Lerp(startColor.a, startColor.b, Next01());
        // Curves are applied at time 0 here because a new particle can be drawn before its first
        // step.
        if (colorOverLifetimeEnabled)
            p.color = Multiply(p.startColor, colorOverLifetime.EvaluateColor(0));
        if (sizeOverLifetimeEnabled) p.size = p.startSize * sizeOverLifetime.EvaluateFloat(0);
        if (world) {
            pos = Vec3(toWorld * Vec4(pos, 1.0f));
            dir = turnWorld * dir;
        }
        p.position = pos;
        p.velocity = dir * speed;
        rt_.particles.push_back(p);
    }
}

void ParticleSystem::Finish() {
    // Requiring Playing means an effect halted by Stop does not trigger stopAction; one that runs
    // out by itself does. The action applies to the whole object, not just this component.
    if (rt_.state != State::Playing || rt_.emitting || !rt_.particles.empty()) return;
    rt_.state = State::Stopped;
    GameObject* go = gameObject();
    if (!go) return;
    if (stopAction == ParticleStopAction::Destroy)
        Destroy(go);
    else if (stopAction == ParticleStopAction::Disable)
        go->SetActive(false);
}

}  // namespace engine

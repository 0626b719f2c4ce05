#include "app/bot/ShotForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace gapshot::bot {
namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 1.0f / kRadToDeg;

// The times at which the shot's path, seen from above, crosses the circle of `radius` round the
// centre: on its way in, and out again on the far side; nullopt when it never reaches it.
struct Crossings {
    float in, out;
};
std::optional<Crossings> CrossingTimes(const ShotView& shot, const engine::Vec3& centre,
                                       float radius) {
    const engine::Vec2 rel{shot.origin.x - centre.x, shot.origin.z - centre.z};
    const engine::Vec2 vel{shot.direction.x * shot.speed, shot.direction.z * shot.speed};
    const float a = glm::dot(vel, vel);
    if (a <= 1e-9f) return std::nullopt;
    const float b = 2 * glm::dot(rel, vel);
    const float c = glm::dot(rel, rel) - radius * radius;
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return std::nullopt;
    const float in = (-b - std::sqrt(disc)) / (2 * a);
    if (in < 0) return std::nullopt;  // already inside the circle, or moving away
    return Crossings{in, (-b + std::sqrt(disc)) / (2 * a)};
}

// How far apart, along the ring, the shot and the block are when the shot crosses the block's
// circle after `flight` seconds (negative: they overlap).
float PassAt(const ShotView& shot, const RingView& ring, const BlockView& block, float radius,
             float flight) {
    const float t = flight + shot.launchDelay;
    const engine::Vec3 crossing = shot.origin + shot.direction * (shot.speed * flight);
    float pass = std::numeric_limits<float>::max();
    for (const bool turnsBack : {true, false}) {
        const float turned = Turned(ring.omega, ring.alpha, ring.omegaMax, t, turnsBack);
        const float blockAngle = PlanarAngle(ring.centre, block.position) + turned;
        const float apart = std::abs(WrapDegrees(blockAngle - PlanarAngle(ring.centre, crossing)));
        // Chord between the two points on the circle, less both half-widths.
        const float chord = 2 * radius * std::sin(0.5f * apart * kDegToRad);
        pass = std::min(pass, chord - block.halfWidth - shot.radius);
    }
    return pass;
}

}  // namespace

float Turned(float omega, float alpha, float omegaMax, float t, bool turnsBack) {
    constexpr float kStep = 1.0f / 120.0f;
    float turned = 0, speed = omega, accel = alpha;
    // Seen just after passing a stop (its speed still tiny and already following the change of
    // speed): going on the way it came means speeding up against that change.
    constexpr float kJustStopped = 1.0f / 30.0f;
    if (!turnsBack && accel != 0 && speed * accel >= 0 &&
        std::abs(speed) < std::abs(accel) * kJustStopped) {
        speed = -speed;
        accel = -accel;
    }
    for (float left = t; left > 0; left -= kStep) {
        const float h = std::min(kStep, left);
        float next = speed + accel * h;
        if (!turnsBack && speed != 0 && (next > 0) != (speed > 0)) {
            // Stopped and starting again the same way: the change of speed turns round.
            accel = -accel;
            next = -next;
        }
        if (omegaMax > 0) next = std::clamp(next, -omegaMax, omegaMax);
        turned += 0.5f * (speed + next) * h;
        speed = next;
    }
    return turned;
}

float PlanarAngle(const engine::Vec3& centre, const engine::Vec3& point) {
    return std::atan2(point.z - centre.z, point.x - centre.x) * kRadToDeg;
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

float ClosestPass(const ShotView& shot, const std::vector<RingView>& rings) {
    float closest = std::numeric_limits<float>::max();
    for (const RingView& ring : rings) {
        for (const BlockView& block : ring.blocks) {
            const float radius =
                std::hypot(block.position.x - ring.centre.x, block.position.z - ring.centre.z);
            const auto flight = CrossingTimes(shot, ring.centre, radius);
            if (!flight) continue;
            closest = std::min(closest, PassAt(shot, ring, block, radius, flight->in));
            if (shot.throughTower)
                closest = std::min(closest, PassAt(shot, ring, block, radius, flight->out));
        }
    }
    return closest;
}

bool ShotIsClear(const ShotView& shot, const std::vector<RingView>& rings, float margin) {
    return ClosestPass(shot, rings) >= margin;
}

}  // namespace gapshot::bot

#pragma once
// Vector, rotation and colour types of the engine, on glm. Rotations follow the engine's
// left-handed convention: Euler angles in degrees, applied Z first, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA written as in a colour picker.
    static Color FromHex(unsigned rgb, float alpha = 1.0f);
    bool operator==(const Color&) const = default;
};

Color Lerp(const Color& a, const Color& b, float t);

namespace mathf {
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Angle in degrees wrapped into [0, 360).
float Repeat360(float degrees);
}  // namespace mathf

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 EulerAngles(const Quat& q);
// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);

inline constexpr Vec3 kVecForward{0, 0, 1};
inline constexpr Vec3 kVecUp{0, 1, 0};
inline constexpr Vec3 kVecRight{1, 0, 0};

}  // namespace engine

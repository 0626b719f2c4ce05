/*
 * Implements colour conversion and blending, and rotations to and from Euler angles in degrees.
 * Euler and EulerAngles must keep the same axis order to stay inverses.
 */
#include "engine/core/Math.h"

namespace engine {

// 0xFF8000 gives r = 1, g = 128/255, about 0.502, and b = 0.
Color Color::FromHex(unsigned rgb, float alpha) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = mathf::Clamp01(t);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t);
}

float mathf::Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added; this brings it back
    // to 0. -90 simply becomes 270.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * mathf::kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    // Applied in the order Z, X, Y: q = qy * qx * qz.
    return AngleAxis(d.y, kVecUp) * AngleAxis(d.x, kVecRight) * AngleAxis(d.z, kVecForward);
}

Vec3 EulerAngles(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Inverse of Euler(): R = Ry * Rx * Rz. From the rotation matrix m (column-major):
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; row 1 of column 2 is -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    // Near x = 90 degrees, Y and Z turn about the same axis and only y - z can be recovered, so z
    // is set to 0: (90, 50, 20) returns as (90, 30, 0).
    if (sx > 0.9999f) {
        x = mathf::kPi / 2;
        y = std::atan2(m[1][0], m[0][0]);
        z = 0;
    } else if (sx < -0.9999f) {
        // Here the sum y + z survives: (-90, 50, 20) returns as (270, 70, 0).
        x = -mathf::kPi / 2;
        y = std::atan2(-m[1][0], m[0][0]);
        z = 0;
    } else {
        // asin only yields -90 to 90, so (100, 0, 0) returns as the equal rotation (80, 180, 180).
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return Vec3(mathf::Repeat360(x * mathf::kRad2Deg), mathf::Repeat360(y * mathf::kRad2Deg),
                mathf::Repeat360(z * mathf::kRad2Deg));
}

}  // namespace engine

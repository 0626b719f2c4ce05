/*
 * Answers geometric questions about spheres and turned boxes: whether two overlap, whether they
 * met while moving between two poses, and where a ray enters one. Spheres and rays are taken into
 * a box's own frame, where the box is centred on zero and aligned with the axes. Moving spheres
 * are followed along straight pieces, with more pieces when the motion turns, while two moving
 * boxes are tested at a series of poses from Lerp. Results depend on the arguments alone, and
 * rotations must be unit quaternions because conjugates serve as inverses.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::shapes {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Below this a size or a step counts as nothing (keeps divisions and step counts finite).
constexpr float kTiny = 1e-6f;
// These limits bound the work one pair can cost in a step, however far the shapes move or turn.
constexpr int kMaxSphereBoxSteps = 32;
constexpr int kMaxBoxBoxSteps = 64;

float MinComponent(const Vec3& v) { return std::min(v.x, std::min(v.y, v.z)); }

float TurnAngle(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
    // turn. The min stops rounding above 1 from making acos return NaN.
    const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
    return 2.0f * std::acos(d);
}

Vec3 ToLocal(const Pose& box, const Vec3& world) {
    return glm::conjugate(box.rotation) * (world - box.center);
}

// Clips the segment a + d*t, t in [0, 1], to the box [-h, h]; false when it misses.
bool ClipSegment(const Vec3& a, const Vec3& d, const Vec3& h, float& t0, float& t1) {
    t0 = 0.0f;
    t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // The segment runs parallel to this pair of faces, so it is between them for its whole
        // length or not at all.
        if (std::fabs(d[i]) < kTiny) {
            if (std::fabs(a[i]) > h[i]) return false;
            continue;
        }
        // Finds where the segment crosses the two faces. From a = -3 with d = 4 and h = 1, it is
        // inside from t = 0.5 to t = 1.
        float lo = (-h[i] - a[i]) / d[i];
        float hi = (h[i] - a[i]) / d[i];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return false;
    }
    return true;
}

// Least of a convex function of t over [lo, hi] by golden-section search.
template <class F>
float MinimiseConvex(F f, float lo, float hi) {
    constexpr float kRatio = 0.6180339887f;
    // The search samples only inside the range, so the ends are measured here in case the least
    // value lies on one.
    float best = std::min(f(lo), f(hi));
    float c = hi - kRatio * (hi - lo);
    float d = lo + kRatio * (hi - lo);
    float fc = f(c), fd = f(d);
    for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
        // The smaller inner value shows which end part cannot hold the minimum. The golden ratio
        // lets the other inner point be reused, so each round costs one new call of f.
        if (fc < fd) {
            hi = d;
            d = c;
            fd = fc;
            c = hi - kRatio * (hi - lo);
            fc = f(c);
        } else {
            lo = c;
            c = d;
            fc = fd;
            d = lo + kRatio * (hi - lo);
            fd = f(d);
        }
    }
    return std::min(best, std::min(fc, fd));
}

// The segment a-b (box-local) comes within r of the box of half extents h.
bool SegmentTouchesBox(const Vec3& a, const Vec3& b, const Vec3& h, float r) {
    const Vec3 d = b - a;
    float t0, t1;
    // The box grown by r on every side holds the rounded box: outside it there is no contact.
    if (!ClipSegment(a, d, h + Vec3(r), t0, t1)) return false;
    const float r2 = r * r;
    auto distSq = [&](float t) { return PointBoxDistanceSq(a + d * t, h); };
    // The ends are cheap to test and often settle it; the search below relies on distance to a box
    // being convex along a line.
    if (distSq(t0) <= r2 || distSq(t1) <= r2) return true;
    return MinimiseConvex(distSq, t0, t1) <= r2;
}

// Closest approach of two spheres whose centres both move in straight lines.
bool SpheresSweptStraight(const Pose& a0, const Pose& a1, const Pose& b0, const Pose& b1) {
    // Takes the larger radius of the two ends, so a sphere that changes size is tested at its
    // largest.
    const float r = std::max(a0.radius, a1.radius) + std::max(b0.radius, b1.radius);
    const Vec3 d0 = a0.center - b0.center;
    const Vec3 v = (a1.center - b1.center) - d0;
    const float vv = glm::dot(v, v);
    // Works on the motion of a relative to b. With d0 = (-5, 1, 0) and v = (10, 0, 0), t is 0.5
    // and the centres come within 1. Without relative motion t is 0, which avoids dividing by
    // zero.
    const float t = vv < kTiny * kTiny ? 0.0f : std::clamp(-glm::dot(d0, v) / vv, 0.0f, 1.0f);
    const Vec3 closest = d0 + v * t;
    return glm::dot(closest, closest) <= r * r;
}

// Centres that travel on arcs (spheres carried by turning parents) are followed piecewise.
int ArcPieces(const Pose& from, const Pose& to, float tolerance) {
    if (to.straight) return 1;
    const float turn = TurnAngle(from.rotation, to.rotation);
    const float path = glm::length(to.center - from.center);
    // An arc of length L turning by a strays about L * a / 8 from its chord, and n pieces cut both
    // L and a by n. Path 2, turn 1 and tolerance 0.05 give the root of 5, rounded up to 3 pieces.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(path * turn / (8.0f * tolerance)))), 1,
                      kMaxSphereBoxSteps);
}

bool SpheresSwept(const Pose& a0, const Pose& a1, const Pose& b0, const Pose& b1) {
    const float tolerance = 0.1f * std::max(1e-4f, std::min(std::min(a0.radius, a1.radius),
                                                            std::min(b0.radius, b1.radius)));
    // Both spheres use the larger count, so each piece covers the same share of the step for both.
    const int n = std::max(ArcPieces(a0, a1, tolerance), ArcPieces(b0, b1, tolerance));
    if (n == 1) return SpheresSweptStraight(a0, a1, b0, b1);
    Pose pa = a0, pb = b0;
    for (int k = 1; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        const Pose na = k == n ? a1 : Lerp(a0, a1, t);
        const Pose nb = k == n ? b1 : Lerp(b0, b1, t);
        if (SpheresSweptStraight(pa, na, pb, nb)) return true;
        pa = na;
        pb = nb;
    }
    return false;
}

bool SphereBoxSwept(const Pose& s0, const Pose& s1, const Pose& b0, const Pose& b1) {
    const float r = std::max(s0.radius, s1.radius);
    const Vec3 h = glm::max(b0.half, b1.half);
    const Vec3 start = ToLocal(b0, s0.center);
    const Vec3 end = ToLocal(b1, s1.center);
    // In the box's frame the sphere's path bends as the box turns. Split the step so that each
    // straight piece strays from that curve by at most a tenth of the smaller shape: a piece of
    // length L turning by a strays about L * a / 8.
    const float turn = TurnAngle(b0.rotation, b1.rotation);
    // A point this far from the box centre appears to move by up to reach * turn in the box's
    // frame when the box turns, so that is added to the path.
    const float reach =
        std::max(glm::length(s0.center - b0.center), glm::length(s1.center - b1.center));
    const float path = glm::length(end - start) + reach * turn;
    const float tolerance = 0.1f * std::max(1e-4f, std::min(r, MinComponent(h)));
    const int n =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(path * turn / (8.0f * tolerance)))), 1,
                   kMaxSphereBoxSteps);
    if (n == 1) return SegmentTouchesBox(start, end, h, r);
    Vec3 prev = start;
    for (int k = 1; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        const Vec3 next = k == n ? end : ToLocal(Lerp(b0, b1, t), Lerp(s0, s1, t).center);
        if (SegmentTouchesBox(prev, next, h, r)) return true;
        prev = next;
    }
    return false;
}

float HalfDiagonal(const Pose& p) { return glm::length(p.half); }

bool BoxesSwept(const Pose& a0, const Pose& a1, const Pose& b0, const Pose& b1) {
    // Only relative travel counts, so boxes carried along together without turning need just the
    // two end poses.
    const float travel = glm::length((a1.center - a0.center) - (b1.center - b0.center));
    const float reach =
        std::max(glm::length(a0.center - b0.center), glm::length(a1.center - b1.center)) +
        std::max(HalfDiagonal(a1), HalfDiagonal(b1));
    const float turn =
        std::max(TurnAngle(a0.rotation, a1.rotation), TurnAngle(b0.rotation, b1.rotation));
    const float thin = std::max(1e-3f, std::min(MinComponent(glm::max(a0.half, a1.half)),
                                                MinComponent(glm::max(b0.half, b1.half))));
    // Keeps the estimated movement between samples within the thinnest half extent. Travel 3 with
    // no turn and a half extent of 0.5 gives 6 intervals, tested at 7 poses.
    const int n =
        std::clamp(static_cast<int>(std::ceil((travel + turn * reach) / thin)), 1, kMaxBoxBoxSteps);
    for (int k = 0; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        if (BoxesOverlap(Lerp(a0, a1, t), Lerp(b0, b1, t))) return true;
    }
    return false;
}

}  // namespace

Pose Lerp(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.half = glm::mix(a.half, b.half, t);
    p.radius = a.radius + (b.radius - a.radius) * t;
    p.straight = b.straight;
    Quat turn = b.rotation * glm::conjugate(a.rotation);
    // Negating keeps the same rotation but makes w non-negative, so the angle is at most half a
    // turn.
    if (turn.w < 0) turn = -turn;
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float s = glm::length(axis);
    const float angle = 2.0f * std::atan2(s, turn.w);
    // With almost no turn the axis is ill-defined and the tangent below nears zero, so the centre
    // takes a straight line instead.
    if (b.straight || angle < 1e-3f) {
        p.center = glm::mix(a.center, b.center, t);
        p.rotation = glm::slerp(a.rotation, b.rotation, t);
        return p;
    }
    // The move is a turn by `angle` about an axis along u through `pivot`, plus a slide along u.
    const Vec3 u = axis / s;
    // The move maps a point x to turn * x + d. The part of d along the axis is the slide, and the
    // rest comes from turning about a pivot away from the origin.
    const Vec3 d = b.center - turn * a.center;
    const Vec3 slide = glm::dot(d, u) * u;
    const Vec3 across = d - slide;
    // For a quarter turn about z that takes the centre from (0, 0, 0) to (2, 0, 0), across is (2,
    // 0, 0) and the pivot comes out at (1, 1, 0).
    const Vec3 pivot = 0.5f * (across + glm::cross(u, across) / std::tan(0.5f * angle));
    const Quat part = glm::angleAxis(angle * t, u);
    p.center = part * (a.center - pivot) + pivot + slide * t;
    p.rotation = glm::normalize(part * a.rotation);
    return p;
}

void Aabb(Kind kind, const Pose& pose, Vec3& min, Vec3& max) {
    Vec3 ext(pose.radius);
    if (kind == Kind::Box) {
        // Each world extent adds up what the box's three axes contribute to it. A box with half
        // extents of 1 turned 45 degrees about z reaches about 1.414 on x and y.
        const glm::mat3 m = glm::mat3_cast(pose.rotation);
        for (int i = 0; i < 3; ++i)
            ext[i] = std::fabs(m[0][i]) * pose.half.x + std::fabs(m[1][i]) * pose.half.y +
                     std::fabs(m[2][i]) * pose.half.z;
    }
    min = pose.center - ext;
    max = pose.center + ext;
}

float PointBoxDistanceSq(const Vec3& p, const Vec3& h) {
    // Axes on which the point lies within the box give 0, so a point inside has distance 0. For p
    // = (3, 0, -2) and half extents of 1 the result is 4 + 1 = 5.
    const Vec3 out = glm::max(glm::abs(p) - h, Vec3(0.0f));
    return glm::dot(out, out);
}

float SegmentBoxDistanceSq(const Vec3& a, const Vec3& b, const Vec3& h) {
    const Vec3 d = b - a;
    return MinimiseConvex([&](float t) { return PointBoxDistanceSq(a + d * t, h); }, 0.0f, 1.0f);
}

// Uses the separating axis test: the boxes are apart if their projections miss each other on one
// of a's three axes, b's three axes or the nine cross products of an axis from each. Boxes that
// just touch count as overlapping.
bool BoxesOverlap(const Pose& a, const Pose& b) {
    const glm::mat3 ma = glm::mat3_cast(a.rotation);
    const glm::mat3 mb = glm::mat3_cast(b.rotation);
    // r[i][j]: box b's axis j in box a's frame; t: b's centre in a's frame.
    float r[3][3], ar[3][3];
    constexpr float kSlack = 1e-6f;  // keeps near-parallel edge axes from false separations
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ma[i], mb[j]);
            ar[i][j] = std::fabs(r[i][j]) + kSlack;
        }
    const Vec3 dw = b.center - a.center;
    const float t[3] = {glm::dot(dw, ma[0]), glm::dot(dw, ma[1]), glm::dot(dw, ma[2])};
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    // Axes a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        // In a's frame the cross product with axis i has no component along i, so only the two
        // other axes enter the sums.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
            const float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
            const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tt) > ra + rb) return false;
        }
    }
    return true;
}

bool Overlap(Kind ka, const Pose& a, Kind kb, const Pose& b) {
    if (ka == Kind::Sphere && kb == Kind::Sphere) {
        const Vec3 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (ka == Kind::Box && kb == Kind::Box) return BoxesOverlap(a, b);
    const Pose& s = ka == Kind::Sphere ? a : b;
    const Pose& box = ka == Kind::Sphere ? b : a;
    return PointBoxDistanceSq(ToLocal(box, s.center), box.half) <= s.radius * s.radius;
}

bool SweptContact(Kind ka, const Pose& fromA, const Pose& toA, Kind kb, const Pose& fromB,
                  const Pose& toB) {
    if (ka == Kind::Sphere && kb == Kind::Sphere) return SpheresSwept(fromA, toA, fromB, toB);
    if (ka == Kind::Box && kb == Kind::Box) return BoxesSwept(fromA, toA, fromB, toB);
    if (ka == Kind::Sphere) return SphereBoxSwept(fromA, toA, fromB, toB);
    // Contact is symmetric, so the box and sphere are swapped to fit the one routine for mixed
    // pairs.
    return SphereBoxSwept(fromB, toB, fromA, toA);
}

bool Raycast(Kind kind, const Pose& pose, const Vec3& origin, const Vec3& dir, float maxDistance,
             float& distance, Vec3& normal) {
    if (kind == Kind::Sphere) {
        const Vec3 oc = origin - pose.center;
        // The formula needs a unit dir, and b is negative when the ray heads towards the centre.
        // From 5 units away with radius 1, b = -5, c = 24 and disc = 1, so t = 4.
        const float b = glm::dot(oc, dir);
        const float c = glm::dot(oc, oc) - pose.radius * pose.radius;
        if (c < 0.0f) return false;  // starts inside
        const float disc = b * b - c;
        if (disc < 0.0f) return false;
        const float t = -b - std::sqrt(disc);
        if (t < 0.0f || t > maxDistance) return false;
        distance = t;
        const Vec3 n = origin + dir * t - pose.center;
        // On a sphere of almost no radius the normal has no usable direction, so it faces back
        // along the ray.
        normal = glm::length(n) > kTiny ? glm::normalize(n) : -dir;
        return true;
    }
    // Turning the ray into the box's frame keeps lengths, so the distance found there holds in the
    // world too.
    const Quat inv = glm::conjugate(pose.rotation);
    const Vec3 o = inv * (origin - pose.center);
    const Vec3 d = inv * dir;
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = pose.half[i];
        if (std::fabs(d[i]) < kTiny) {
            if (std::fabs(o[i]) > h) return false;
            continue;
        }
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box only once it has passed the near face on each axis, so the
        // latest entry gives the hit face: entries at 2 on x and 3 on y hit a y face at 3.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            side = d[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative tmin means the ray starts inside the box or has the box behind it, and both count
    // as a miss, as with the sphere.
    if (axis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
    distance = tmin;
    Vec3 n(0.0f);
    n[axis] = side;
    normal = pose.rotation * n;
    return true;
}

}  // namespace engine::shapes

/*
 * Records where an object has been as a list of timed points, oldest first, and ages them out.
 * LateUpdate trims the tail, then moves or adds the head point, then checks whether an object at
 * rest should be destroyed.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Copies the settings but not the recorded points, so a copy starts with an empty trail.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : ComponentOf(o),
      time(o.time),
      minVertexDistance(o.minVertexDistance),
      startWidth(o.startWidth),
      endWidth(o.endWidth),
      startColor(o.startColor),
      endColor(o.endColor),
      emitting(o.emitting),
      autodestruct(o.autodestruct) {}

Vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0);
    return points_[static_cast<size_t>(index)].position;
}

// A lifetime of zero or less gives 1 instead of dividing; with time 5, a point 2 seconds old gives
// 0.4.
float TrailRenderer::AgeFraction(const TrailPoint& p, float now) const {
    return time > 0 ? mathf::Clamp01((now - p.time) / time) : 1.0f;
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // The head is kept while emitting: it follows the object.
    const size_t keepHead = emitting && !points_.empty() ? 1 : 0;
    size_t drop = 0;
    // Points are in time order, so the scan stops at the first young one: with time 5 and ages 7,
    // 6 and 0, two are dropped.
    while (drop + keepHead < points_.size() && now - points_[drop].time > time)
        ++drop;
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(drop));

    if (emitting && transform()) {
        const Vec3 here = transform()->position();
        if (points_.empty() || glm::length(here - points_.back().position) > 1e-5f) lastMove_ = now;
        // The head follows the object until it has gone far enough from the last fixed point
        // to leave a point behind.
        const TrailPoint* fixed = points_.size() >= 2 ? &points_[points_.size() - 2]
                                  : points_.empty()   ? nullptr
                                                      : &points_.back();
        if (!fixed || glm::length(here - fixed->position) > minVertexDistance)
            points_.push_back({here, now});
        else
            points_.back() = {here, now};
    }
    // Counting the first update as a move gives a renderer that starts without emitting a full
    // `time` before autodestruct can fire.
    if (!started_) {
        started_ = true;
        lastMove_ = now;
    }
    if (autodestruct && points_.size() <= 1 && now - lastMove_ > time && gameObject())
        Destroy(gameObject());
}

}  // namespace engine

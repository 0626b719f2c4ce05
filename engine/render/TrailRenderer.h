#pragma once
// A fading ribbon behind a moving object (bullets, drones). It samples the object's world
// position after every frame's movement; points older than `time` drop off the tail.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct TrailPoint {
    Vec3 position{0};
    float time = 0;  // Time::time() when recorded
};

class TrailRenderer : public ComponentOf<TrailRenderer, Renderer> {
  public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& o);

    float time = 5.0f;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;  // at the object
    float endWidth = 0.0f;    // at the tail
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    bool emitting = true;
    // Destroys the object once it has stood still with no trail left.
    bool autodestruct = false;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 GetPosition(int index) const;
    // Oldest first; the last point is the object's own position.
    const std::vector<TrailPoint>& points() const { return points_; }
    // Fraction of its life a point has used at `now`: 0 new, 1 about to drop.
    float AgeFraction(const TrailPoint& p, float now) const;

    void OnEnable() override { Clear(); }
    void LateUpdate() override;

  private:
    std::vector<TrailPoint> points_;
    bool started_ = false;
    float lastMove_ = 0;
};

}  // namespace engine

#pragma once
// A polyline drawn as a camera-facing ribbon (aim guides, beams). Width and colour run from the
// first point to the last.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public ComponentOf<LineRenderer, Renderer> {
  public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // else the points are in the object's space
    bool loop = false;          // joins the last point to the first
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;
};

}  // namespace engine

#pragma once
// EdgeCollider2D: an open polyline of two-sided segments (Box2D chains collide on one side
// only, so each segment is its own edge shape). Points are in the object's local space.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
 public:
  WOBBLE_COMPONENT(EdgeCollider2D)
  EdgeCollider2D();

  /// At least 2 points (default a unit segment along x); a segment of no length is skipped.
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(const std::vector<Vector2>& value);
  int pointCount() const { return static_cast<int>(points_.size()); }
  /// Thickness added around the segments, units >= 0.
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float value);

 protected:
  bool BuildShapes(const Affine2D& toBody) override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  float edgeRadius_ = 0;
};

}  // namespace engine

#pragma once
// LineMesh: builds a thick strip mesh along a 2D polyline, with mitred joins and optional
// rounded ends. Vertex 2j is on the left of the line and 2j + 1 on the right; uv.v is 1 on the
// left edge and 0 on the right, uv.u runs 0..1 along each edge by distance travelled.

#include <memory>
#include <span>

#include "engine/core/Math.h"

namespace engine {
class Mesh;
}

namespace game {

class LineMesh {
 public:
  using Vector2 = engine::Vector2;

  /// Same as Create(points, width, false).
  static std::shared_ptr<engine::Mesh> Create(std::span<const Vector2> points, float width);
  /// Null when fewer than 2 points are given. With roundEnds each end gains three points
  /// reaching width / 2 beyond it and the strip narrows into a cap there.
  static std::shared_ptr<engine::Mesh> Create(std::span<const Vector2> points, float width, bool roundEnds);
  /// Intersection of the line src0-dest0 with the line src1-dest1; dest0 when they are exactly
  /// parallel.
  static Vector2 GetCross(Vector2 src0, Vector2 dest0, Vector2 src1, Vector2 dest1);
};

}  // namespace game

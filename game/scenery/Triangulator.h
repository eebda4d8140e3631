#pragma once
// Triangulator: ear clipping for a simple polygon (the rock's fill). Points are in order and
// not closed: the last connects back to the first. Either winding is accepted; the triangles
// come out clockwise in the x-y plane (x right, y up), the way generated meshes face the camera.

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Triangulator {
 public:
  using Vector2 = engine::Vector2;

  /// Copies the points.
  explicit Triangulator(std::span<const Vector2> points);

  /// Point indices, three per triangle. Fewer than 3 points give none. A polygon that is not
  /// simple gives the ears found before the search gave up, in the order found.
  std::vector<int> Triangulate() const;

 private:
  /// Signed area; positive for counter-clockwise order.
  float Area() const;
  /// Whether the corner V[u], V[v], V[w] is an ear of the n working points V.
  bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
  /// True when P lies inside triangle ABC or on one of its edges.
  static bool InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P);

  std::vector<Vector2> mPoints;
};

}  // namespace game

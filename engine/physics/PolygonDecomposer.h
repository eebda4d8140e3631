#pragma once
// PolygonDecomposer: checks that an outline is a simple polygon and splits it into convex pieces
// that Box2D can hold (at most 8 vertices each; Box2D's own polygon would silently take the
// convex hull). Ear clipping gives triangles; neighbouring pieces are then merged while the
// union stays convex (Hertel-Mehlhorn), so a typical rock outline becomes a handful of pieces.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PolygonDecomposer {
 public:
  /// Empty when `outline` (either winding, implicitly closed) is a simple polygon with area;
  /// otherwise what is wrong with it: too few points, a point that is not finite, a repeated
  /// point, no area (collinear points), or edges that cross or touch.
  static std::string Validate(const std::vector<Vector2>& outline);

  /// Convex pieces covering a valid outline, each counter-clockwise with 3..maxVertices
  /// vertices. Points that lie on a straight edge are dropped first.
  static std::vector<std::vector<Vector2>> Decompose(const std::vector<Vector2>& outline, int maxVertices = 8);

  /// Shoelace area: positive for counter-clockwise order (x right, y up).
  static float SignedArea(const std::vector<Vector2>& points);
};

}  // namespace engine

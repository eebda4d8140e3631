#pragma once
// ShapeMesher: turns a shape description (circle, ring, arc, rounded box, polygon, arrow, star)
// into a mesh: the filled shape at full opacity and, when softEdge > 0, a band of that width
// around its outline fading to transparent, which draws as an anti-aliased or blurred edge.
// Vertex colours are white (alpha 1 inside, 0 at the soft band's outer edge); the shape's colour
// is applied when it is drawn, so recolouring never rebuilds the mesh. Texture coordinates span
// the shape's bounds (0..1).
//
// Angles are degrees with 0 on +y growing clockwise, as the game places points on circles.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;

enum class ShapeKind { Circle, Ring, Arc, RoundedBox, Polygon, Arrow, Star };

struct ShapeDesc {
  ShapeKind shape = ShapeKind::Circle;
  Vector2 size{1, 1};       // RoundedBox: width, height. Arrow: length, head width.
  float radius = 0.5f;      // Circle, Ring / Arc (outer), regular Polygon, Star (tips)
  float innerRadius = 0.25f;  // Ring / Arc (inner), Star (inner corners)
  float startAngle = 0;     // Arc: where it starts; Polygon, Star: the first corner
  float arcAngle = 90;      // Arc: how far it runs, clockwise
  bool roundCaps = false;   // Arc: semicircular ends
  float cornerRadius = 0.1f;  // RoundedBox
  int sides = 5;            // regular Polygon: corners; Star: tips
  std::vector<Vector2> points;  // Polygon: the outline (any simple polygon); empty: regular
  float shaftWidth = 0.3f;  // Arrow
  float headLength = 0.4f;  // Arrow
  float lineWidth = 0;      // > 0: only an outline band of this width (Circle, RoundedBox, Polygon, Star)
  float softEdge = 0;       // width of the fading band outside the outline
  int segments = 0;         // points on a full circle; 0 chooses from the size
  /// How many pixels a unit covers where the shape is drawn (0: unknown). Automatic segment
  /// counts then follow the size on screen: about one segment per 5 pixels of circumference.
  float pixelsPerUnit = 0;

  bool operator==(const ShapeDesc&) const = default;
};

class ShapeMesher {
 public:
  /// Rebuilds `mesh` from `desc`. A description that makes no area (zero radius, fewer than
  /// three polygon points) gives an empty mesh.
  static void Build(const ShapeDesc& desc, Mesh& mesh);

  /// The closed outline of a filled shape, counter-clockwise (empty for Ring and Arc).
  static std::vector<Vector2> Outline(const ShapeDesc& desc);
  /// Triangles covering a simple polygon (ear clipping); indices into `polygon`.
  static std::vector<int> Triangulate(const std::vector<Vector2>& polygon);
  /// The outline moved outwards by `distance` (inwards when negative), corners mitred.
  static std::vector<Vector2> Offset(const std::vector<Vector2>& loop, float distance, bool closed = true);

 private:
  static int CircleSegments(const ShapeDesc& desc, float radius);
};

}  // namespace engine

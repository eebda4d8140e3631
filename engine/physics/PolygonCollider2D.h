#pragma once
// PolygonCollider2D: one or more closed outlines (paths), each any simple polygon, concave
// included; each is split into convex pieces of at most 8 vertices. Paths are in the object's
// local space and can be read and rewritten at run time, which rebuilds the shapes of the paths
// that changed (a long outline that moves in places is cheaper kept as several paths).

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
 public:
  WOBBLE_COMPONENT(PolygonCollider2D)
  PolygonCollider2D();

  int pathCount() const { return static_cast<int>(paths_.size()); }
  /// Adds empty paths or drops the last ones.
  void SetPathCount(int count);
  /// The outline of path `index` (empty for an index out of range).
  const std::vector<Vector2>& GetPath(int index) const;
  /// Replaces path `index` (growing the path count when needed); the same points again change
  /// nothing.
  void SetPath(int index, const std::vector<Vector2>& points);
  /// Path 0.
  const std::vector<Vector2>& points() const { return GetPath(0); }
  void SetPoints(const std::vector<Vector2>& value) { SetPath(0, value); }
  int GetTotalPointCount() const;

 protected:
  bool BuildShapes(const Affine2D& toBody) override;
  bool RebuildChangedShapes(const Affine2D& toBody) override;

 private:
  struct PathShape {
    std::vector<Vector2> points;
    std::vector<std::vector<Vector2>> pieces;  // convex, local space; valid when `decomposed`
    bool decomposed = false;
    std::vector<b2Fixture*> fixtures;  // the pieces in the world, as last built
    bool replaced = false;             // scratch of RebuildChangedShapes
  };
  /// Splits the path into pieces when its points changed; false after reporting a bad outline.
  bool Decompose(size_t index);
  void AddPieces(PathShape& path, const Affine2D& toBody);
  std::vector<PathShape> paths_;
};

}  // namespace engine

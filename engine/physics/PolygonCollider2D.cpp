/*
 * Turns outlines into convex Box2D polygons and caches the split per path. SetPath discards the
 * pieces of one path and asks for a partial rebuild, while a new path count asks for a whole one.
 * Either way, all paths are validated and split before any fixture is added or removed, so a bad
 * outline never leaves a half-built collider.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PolygonDecomposer.h"

namespace engine {

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
  t.Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints).Limits(-10000, 10000).MaxCount(512);
}

PolygonCollider2D::PolygonCollider2D() {
  // A unit square until content or code gives the outline.
  paths_.emplace_back().points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
}

void PolygonCollider2D::SetPathCount(int count) {
  if (count < 0) count = 0;
  if (count == pathCount()) return;
  // A dropped path takes its fixture list with it, so only a whole rebuild will do. Added paths
  // are empty and fail validation until they get at least 3 points.
  paths_.resize(static_cast<size_t>(count));
  MarkShapesDirty();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
  static const std::vector<Vector2> kNone;
  if (index < 0 || index >= pathCount()) return kNone;
  return paths_[static_cast<size_t>(index)].points;
}

void PolygonCollider2D::SetPath(int index, const std::vector<Vector2>& points) {
  if (index < 0) return;
  if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
  PathShape& path = paths_[static_cast<size_t>(index)];
  if (path.points.size() == points.size() && std::equal(points.begin(), points.end(), path.points.begin(),
                                                        [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }))
    return;
  path.points = points;
  // The fixtures list is kept on purpose: RebuildChangedShapes needs it to remove the old shapes.
  path.pieces.clear();
  path.decomposed = false;
  MarkSomeShapesDirty();
}

int PolygonCollider2D::GetTotalPointCount() const {
  int n = 0;
  for (const auto& p : paths_) n += static_cast<int>(p.points.size());
  return n;
}

bool PolygonCollider2D::Decompose(size_t index) {
  PathShape& path = paths_[index];
  if (path.decomposed) return true;
  std::string problem = PolygonDecomposer::Validate(path.points);
  if (!problem.empty()) {
    ReportError((paths_.size() > 1 ? "path " + std::to_string(index) + " " : std::string("outline ")) + problem);
    return false;
  }
  path.pieces = PolygonDecomposer::Decompose(path.points, b2_maxPolygonVertices);
  path.decomposed = true;
  return true;
}

void PolygonCollider2D::AddPieces(PathShape& path, const Affine2D& toBody) {
  const Vector2 o = offset();
  Vector2 placed[b2_maxPolygonVertices];
  // Only forgets the pointers; RebuildChangedShapes removes the fixtures themselves beforehand.
  path.fixtures.clear();
  for (const auto& piece : path.pieces) {
    const int n = static_cast<int>(piece.size());
    // The offset is added in local space, before the transform. The cached pieces leave it out, so
    // they stay valid when it changes. Decompose's vertex limit keeps n within placed.
    for (int k = 0; k < n; ++k) placed[k] = toBody.MultiplyPoint(piece[static_cast<size_t>(k)] + o);
    // A sliver Box2D cannot hold is simply skipped.
    if (b2Fixture* f = AddPolygon(placed, n, b2_polygonRadius)) path.fixtures.push_back(f);
  }
}

bool PolygonCollider2D::BuildShapes(const Affine2D& toBody) {
  if (paths_.empty()) {
    ReportError("has no path");
    return false;
  }
  for (size_t i = 0; i < paths_.size(); ++i)
    if (!Decompose(i)) return false;
  for (PathShape& path : paths_) AddPieces(path, toBody);
  return true;
}

bool PolygonCollider2D::RebuildChangedShapes(const Affine2D& toBody) {
  // Every changed path must be sound before any shape is touched: a bad one needs the whole
  // rebuild, which leaves the collider out.
  for (size_t i = 0; i < paths_.size(); ++i) {
    PathShape& path = paths_[i];
    // Has to be noted before Decompose, which sets decomposed.
    path.replaced = !path.decomposed;
    if (!Decompose(i)) return false;
  }
  for (PathShape& path : paths_) {
    if (!path.replaced) continue;
    for (b2Fixture* f : path.fixtures) RemoveShape(f);
    AddPieces(path, toBody);
  }
  return true;
}

}  // namespace engine

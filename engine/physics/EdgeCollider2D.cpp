/*
 * Turns a list of points into separate Box2D edge shapes. The setters store values and mark the
 * shapes dirty; BuildShapes does the checking and reports failure by returning false.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
  t.Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPoints).Limits(-10000, 10000).MaxCount(1000)
      .Property("edgeRadius", &EdgeCollider2D::edgeRadius, &EdgeCollider2D::SetEdgeRadius).Limits(0, 100);
}

EdgeCollider2D::EdgeCollider2D() = default;

void EdgeCollider2D::SetPoints(const std::vector<Vector2>& value) {
  points_ = value;
  MarkShapesDirty();
}

void EdgeCollider2D::SetEdgeRadius(float value) {
  if (value == edgeRadius_) return;
  edgeRadius_ = value;
  MarkShapesDirty();
}

bool EdgeCollider2D::BuildShapes(const Affine2D& toBody) {
  if (points_.size() < 2) {
    ReportError("needs at least 2 points (has " + std::to_string(points_.size()) + ")");
    return false;
  }
  for (size_t i = 0; i < points_.size(); ++i)
    if (!IsFinite(points_[i])) {
      ReportError("point " + std::to_string(i) + " is not a finite number");
      return false;
    }
  if (!IsFinite(edgeRadius_) || edgeRadius_ < 0) {
    ReportError("edgeRadius must be a finite number >= 0 (got " + std::to_string(edgeRadius_) + ")");
    return false;
  }
  // Box2D's own skin is kept even at edgeRadius 0. With a radius of 0.1 and a largest scale of 2,
  // 0.2 is added to it.
  const float radius = b2_polygonRadius + edgeRadius_ * MaxScale(toBody);
  bool any = false;
  // The offset is added in local space, before the transform, so it scales and turns with the
  // object. Four points give three segments.
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    b2Vec2 a = ToB2(toBody.MultiplyPoint(points_[i] + offset()));
    b2Vec2 b = ToB2(toBody.MultiplyPoint(points_[i + 1] + offset()));
    // Measured after the transform, so a small scale can also drop a segment; both sides are
    // squared to avoid a root.
    if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
    b2EdgeShape shape;
    shape.SetTwoSided(a, b);
    shape.m_radius = radius;
    AddShape(shape);
    any = true;
  }
  if (!any) {
    ReportError("has no segment longer than Box2D's slop (its points are all the same)");
    return false;
  }
  return true;
}

}  // namespace engine

/*
 * Supplies a box as a four-cornered Box2D polygon. The setters store whatever they are given and
 * mark the shapes dirty; the values are judged in BuildShapes, where a bad one is reported and
 * leaves the collider out.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  t.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize).Limits(0, 1000)
      .Property("edgeRadius", &BoxCollider2D::edgeRadius, &BoxCollider2D::SetEdgeRadius).Limits(0, 100);
}

BoxCollider2D::BoxCollider2D() = default;

void BoxCollider2D::SetSize(Vector2 value) {
  if (value.x == size_.x && value.y == size_.y) return;
  size_ = value;
  MarkShapesDirty();
}

void BoxCollider2D::SetEdgeRadius(float value) {
  if (value == edgeRadius_) return;
  edgeRadius_ = value;
  MarkShapesDirty();
}

bool BoxCollider2D::BuildShapes(const Affine2D& toBody) {
  if (!IsFinite(size_) || size_.x <= 0 || size_.y <= 0) {
    ReportError("size must be finite and > 0 on both axes (got " + size_.ToString() + ")");
    return false;
  }
  if (!IsFinite(edgeRadius_) || edgeRadius_ < 0) {
    ReportError("edgeRadius must be a finite number >= 0 (got " + std::to_string(edgeRadius_) + ")");
    return false;
  }
  const Vector2 h = size_ * 0.5f, o = offset();
  // Each corner is mapped on its own, so rotation and uneven scale carry through. Size (2, 1) with
  // offset (1, 0) spans (0, -0.5) to (2, 0.5) before mapping.
  const Vector2 corners[4] = {toBody.MultiplyPoint(o + Vector2(-h.x, -h.y)),
                              toBody.MultiplyPoint(o + Vector2(h.x, -h.y)), toBody.MultiplyPoint(o + Vector2(h.x, h.y)),
                              toBody.MultiplyPoint(o + Vector2(-h.x, h.y))};
  // The rounding is added to Box2D's usual polygon skin and grows with the larger axis: edge
  // radius 0.1 under a 2 by 3 scale adds 0.3.
  if (!AddPolygon(corners, 4, b2_polygonRadius + edgeRadius_ * MaxScale(toBody))) {
    ReportError("size is too small once scaled for Box2D to hold");
    return false;
  }
  return true;
}

}  // namespace engine

/*
 * Supplies a single Box2D circle, rebuilt whenever the radius changes. Box2D circles cannot be
 * ellipses, so an uneven scale is reduced to its larger axis: radius 0.5 under a 2 by 3 scale
 * becomes 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
  t.Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius).Limits(0, 1000);
}

CircleCollider2D::CircleCollider2D() = default;

void CircleCollider2D::SetRadius(float value) {
  if (value == radius_) return;
  radius_ = value;  // checked when the shape is built, so a bad value leaves the collider out
  MarkShapesDirty();
}

bool CircleCollider2D::BuildShapes(const Affine2D& toBody) {
  if (!IsFinite(radius_) || radius_ <= 0) {
    ReportError("radius must be a finite number > 0 (got " + std::to_string(radius_) + ")");
    return false;
  }
  const float r = radius_ * MaxScale(toBody);
  // Written as a negated comparison so that a NaN radius, for which every comparison is false, is
  // refused too.
  if (!(r > b2_linearSlop)) {
    ReportError("radius is too small once scaled (" + std::to_string(r) + " units)");
    return false;
  }
  b2CircleShape shape;
  shape.m_p = ToB2(toBody.MultiplyPoint(offset()));
  shape.m_radius = r;
  AddShape(shape);
  return true;
}

}  // namespace engine

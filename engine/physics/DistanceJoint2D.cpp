/*
 * Makes one Box2D distance joint act as a rod or a rope through its length limits: at distance 3 a
 * rod gets 3 to 3, a rope 0 to 3.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

void DistanceJoint2D::Reflect(TypeBuilder<DistanceJoint2D>& t) {
  t.Property("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly, &DistanceJoint2D::SetMaxDistanceOnly);
}

DistanceJoint2D::DistanceJoint2D() : LengthJoint2D(1.0f) {}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  ApplyLimits();
}

b2Joint* DistanceJoint2D::CreateJoint(b2World& world, b2Body* own, b2Body* other) {
  b2DistanceJointDef def;
  FillDef(def, own, other);
  // A rope: no spring, only the upper limit binds. A rod: equal limits.
  def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
  def.maxLength = distance_;
  def.stiffness = 0;
  def.damping = 0;
  return world.CreateJoint(&def);
}

// Updates a built joint in place. Without one there is nothing to do, as CreateJoint reads the
// same fields later.
void DistanceJoint2D::ApplyLimits() {
  if (joint_) SetDistanceLimits(joint_, distance_, maxDistanceOnly_ ? 0.0f : distance_, distance_);
}

}  // namespace engine

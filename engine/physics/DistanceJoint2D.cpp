#include "engine/physics/DistanceJoint2D.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

void DistanceJoint2D::Reflect(TypeBuilder<DistanceJoint2D>& t) {
  t.Property("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance,
             &DistanceJoint2D::SetAutoConfigureDistance)
      .Property("distance", &DistanceJoint2D::distance, &DistanceJoint2D::SetDistance)
      .Property("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly, &DistanceJoint2D::SetMaxDistanceOnly);
}

DistanceJoint2D::DistanceJoint2D() = default;

void DistanceJoint2D::SetDistance(float value) {
  if (!CheckFinite(value, "distance")) return;
  if (value < 0) {
    ReportError("distance must be >= 0 (got " + std::to_string(value) + "); ignored");
    return;
  }
  distance_ = std::max(value, b2_linearSlop);
  ApplyLimits();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  if (value && joint_) {
    distance_ = std::max(static_cast<b2DistanceJoint*>(joint_)->GetCurrentLength(), b2_linearSlop);
    ApplyLimits();
  }
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  ApplyLimits();
}

void DistanceJoint2D::Configure(b2Body* own, b2Body* other) {
  if (!autoConfigureDistance_) return;
  b2Vec2 a = own->GetWorldPoint(ToB2(anchor())), b = other->GetWorldPoint(ToB2(connectedAnchor()));
  distance_ = std::max((b - a).Length(), b2_linearSlop);
}

b2Joint* DistanceJoint2D::CreateJoint(b2World& world, b2Body* own, b2Body* other) {
  b2DistanceJointDef def;
  def.bodyA = own;
  def.bodyB = other;
  def.localAnchorA = ToB2(anchor());
  def.localAnchorB = ToB2(connectedAnchor());
  def.collideConnected = enableCollision();
  def.length = distance_;
  // A rope: no spring, only the upper limit binds. A rod: equal limits.
  def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
  def.maxLength = distance_;
  def.stiffness = 0;
  def.damping = 0;
  return world.CreateJoint(&def);
}

void DistanceJoint2D::ApplyLimits() {
  if (joint_) SetDistanceLimits(joint_, distance_, maxDistanceOnly_ ? 0.0f : distance_, distance_);
}

void DistanceJoint2D::ApplyAnchors() { SetDistanceAnchors(joint_, anchor(), connectedAnchor()); }

}  // namespace engine

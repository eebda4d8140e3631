#include "engine/physics/SpringJoint2D.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

namespace {
// Wide enough never to bind, small enough that Box2D's limit bias stays finite.
constexpr float kFarLength = 1.0e4f;
}  // namespace

void SpringJoint2D::Reflect(TypeBuilder<SpringJoint2D>& t) {
  t.Property("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance, &SpringJoint2D::SetAutoConfigureDistance)
      .Property("distance", &SpringJoint2D::distance, &SpringJoint2D::SetDistance)
      .Property("frequency", &SpringJoint2D::frequency, &SpringJoint2D::SetFrequency)
      .Property("dampingRatio", &SpringJoint2D::dampingRatio, &SpringJoint2D::SetDampingRatio);
}

SpringJoint2D::SpringJoint2D() { autoConfigureConnectedAnchor_ = false; }

void SpringJoint2D::SetDistance(float value) {
  if (!CheckFinite(value, "distance")) return;
  if (value < 0) {
    ReportError("distance must be >= 0 (got " + std::to_string(value) + "); ignored");
    return;
  }
  distance_ = std::max(value, b2_linearSlop);
  Retune();
}

void SpringJoint2D::SetAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  if (value && joint_) {
    distance_ = std::max(static_cast<b2DistanceJoint*>(joint_)->GetCurrentLength(), b2_linearSlop);
    Retune();
  }
}

void SpringJoint2D::SetFrequency(float value) {
  if (!CheckFinite(value, "frequency")) return;
  if (value < 0) {
    ReportError("frequency must be >= 0 (got " + std::to_string(value) + "); ignored");
    return;
  }
  frequency_ = value;
  Retune();
}

void SpringJoint2D::SetDampingRatio(float value) {
  if (!CheckFinite(value, "dampingRatio")) return;
  if (value < 0) {
    ReportError("dampingRatio must be >= 0 (got " + std::to_string(value) + "); ignored");
    return;
  }
  dampingRatio_ = value;
  Retune();
}

void SpringJoint2D::Configure(b2Body* own, b2Body* other) {
  if (!autoConfigureDistance_) return;
  b2Vec2 a = own->GetWorldPoint(ToB2(anchor())), b = other->GetWorldPoint(ToB2(connectedAnchor()));
  distance_ = std::max((b - a).Length(), b2_linearSlop);
}

b2Joint* SpringJoint2D::CreateJoint(b2World& world, b2Body* own, b2Body* other) {
  b2DistanceJointDef def;
  def.bodyA = own;
  def.bodyB = other;
  def.localAnchorA = ToB2(anchor());
  def.localAnchorB = ToB2(connectedAnchor());
  def.collideConnected = enableCollision();
  def.length = distance_;
  def.minLength = 0;
  def.maxLength = kFarLength;
  return world.CreateJoint(&def);
}

void SpringJoint2D::Retune() {
  if (!joint_) return;
  auto* j = static_cast<b2DistanceJoint*>(joint_);
  if (frequency_ <= 0) {
    // Rigid: equal limits make Box2D hold the distance exactly.
    SetDistanceLimits(j, distance_, distance_, distance_);
    j->SetStiffness(0);
    j->SetDamping(0);
    return;
  }
  SetDistanceLimits(j, distance_, -kFarLength, kFarLength);
  float stiffness = 0, damping = 0;
  b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

void SpringJoint2D::ApplyAnchors() { SetDistanceAnchors(joint_, anchor(), connectedAnchor()); }

}  // namespace engine

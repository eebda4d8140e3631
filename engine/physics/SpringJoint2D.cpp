/*
 * Implements a damped spring, or a rigid rod at frequency 0, on Box2D's distance joint.
 * CreateJoint makes the joint with a wide range, and Retune, which the setters also call, turns
 * distance, frequency and damping ratio into its limits, stiffness and damping.
 */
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
  t.Property("frequency", &SpringJoint2D::frequency, &SpringJoint2D::SetFrequency).Limits(0, 1000)
      .Property("dampingRatio", &SpringJoint2D::dampingRatio, &SpringJoint2D::SetDampingRatio).Limits(0, 1000);
}

SpringJoint2D::SpringJoint2D() : LengthJoint2D(0.0f) { autoConfigureConnectedAnchor_ = false; }

void SpringJoint2D::SetFrequency(float value) {
  if (!CheckNonNegative(value, "frequency")) return;
  frequency_ = value;
  Retune();
}

void SpringJoint2D::SetDampingRatio(float value) {
  if (!CheckNonNegative(value, "dampingRatio")) return;
  dampingRatio_ = value;
  Retune();
}

b2Joint* SpringJoint2D::CreateJoint(b2World& world, b2Body* own, b2Body* other) {
  b2DistanceJointDef def;
  FillDef(def, own, other);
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
  // The negative minimum takes away the stop at zero length, so the anchors can pass through each
  // other.
  SetDistanceLimits(j, distance_, -kFarLength, kFarLength);
  float stiffness = 0, damping = 0;
  // Uses the bodies' current masses, so the result is stale once a mass changes: 1 kg against a
  // static body at 1 Hz needs (2 pi)^2, about 39.5 N/m.
  b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

}  // namespace engine

/*
 * Wraps a Box2D revolute joint, with degrees outside and radians inside. Setters check and store
 * their values, then push them to the joint if it exists; CreateJoint reads the same stored
 * values, so settings made earlier are not lost. The connected body is body A throughout, which
 * fixes the sign of angles and speeds and the order of anchors.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

using namespace physics_math;

void JointMotor2D::Reflect(TypeBuilder<JointMotor2D>& t) {
  t.Field("motorSpeed", &JointMotor2D::motorSpeed).Limits(-1e6, 1e6).Field("maxMotorTorque", &JointMotor2D::maxMotorTorque).Limits(0, 1e9);
}

void JointAngleLimits2D::Reflect(TypeBuilder<JointAngleLimits2D>& t) {
  t.Field("min", &JointAngleLimits2D::min).Limits(-1e6, 1e6).Field("max", &JointAngleLimits2D::max).Limits(-1e6, 1e6);
}

void HingeJoint2D::Reflect(TypeBuilder<HingeJoint2D>& t) {
  t.Property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::SetUseMotor)
      .Property("motor", &HingeJoint2D::motor, &HingeJoint2D::SetMotor)
      .Property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits)
      .Property("limits", &HingeJoint2D::limits, &HingeJoint2D::SetLimits);
}

HingeJoint2D::HingeJoint2D() = default;

void HingeJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  ApplyMotor();
}

void HingeJoint2D::SetMotor(const JointMotor2D& value) {
  // One bad number refuses the whole value, and the previous motor stays in force.
  if (!CheckFinite(value.motorSpeed, "motor speed") || !CheckFinite(value.maxMotorTorque, "motor torque")) return;
  if (value.maxMotorTorque < 0) {
    ReportError("motor torque must be >= 0 (got " + std::to_string(value.maxMotorTorque) + "); ignored");
    return;
  }
  motor_ = value;
  ApplyMotor();
}

void HingeJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  ApplyLimits();
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& value) {
  if (!CheckFinite(value.min, "limits min") || !CheckFinite(value.max, "limits max")) return;
  limits_ = value;
  // Box2D expects lower <= upper, so 90 and -90 are stored as -90 and 90.
  if (limits_.min > limits_.max) {
    ReportError("limits min is above max; they are swapped");
    std::swap(limits_.min, limits_.max);
  }
  ApplyLimits();
}

float HingeJoint2D::jointAngle() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::motorTorque() const {
  if (!joint_ || !world()) return 0.0f;
  const float dt = world()->lastStepTime();
  // Box2D keeps an impulse and needs the inverse step time to make it a torque: 0.2 over 0.02 s
  // gives 10. Before any step has run, dt may be 0, and the division must be avoided.
  return dt > 0 ? static_cast<b2RevoluteJoint*>(joint_)->GetMotorTorque(1.0f / dt) : 0.0f;
}

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body* own, b2Body* other) {
  // Body A is the connected side so that the joint angle and motor speed are the own body's.
  b2RevoluteJointDef def;
  def.bodyA = other;
  def.bodyB = own;
  def.localAnchorA = ToB2(connectedAnchor());
  def.localAnchorB = ToB2(anchor());
  // Makes the pose at build time the zero angle: own body at 50 degrees and other at 20 give a
  // reference of 30, so the joint starts at 0. Rebuilding the joint therefore moves the zero that
  // the limits are measured from.
  def.referenceAngle = own->GetAngle() - other->GetAngle();
  def.collideConnected = enableCollision();
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  def.enableLimit = useLimits_;
  def.lowerAngle = limits_.min * Mathf::Deg2Rad;
  def.upperAngle = limits_.max * Mathf::Deg2Rad;
  return world.CreateJoint(&def);
}

void HingeJoint2D::ApplyMotor() {
  if (!joint_) return;
  auto* j = static_cast<b2RevoluteJoint*>(joint_);
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(motor_.maxMotorTorque);
}

void HingeJoint2D::ApplyLimits() {
  if (!joint_) return;
  auto* j = static_cast<b2RevoluteJoint*>(joint_);
  j->EnableLimit(useLimits_);
  j->SetLimits(limits_.min * Mathf::Deg2Rad, limits_.max * Mathf::Deg2Rad);
}

// The connected anchor comes first because it belongs to body A, as in CreateJoint.
void HingeJoint2D::ApplyAnchors() { SetRevoluteAnchors(joint_, connectedAnchor(), anchor()); }

}  // namespace engine

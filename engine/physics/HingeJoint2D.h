#pragma once
// HingeJoint2D: pins the anchors together so the bodies turn about that point, with an optional
// motor and optional angle limits. The joint angle is the own body's angle relative to the
// connected body (or the world), from where it was when the joint was built; degrees,
// counter-clockwise positive. A positive motor speed turns the own body counter-clockwise.

#include "engine/physics/Joint2D.h"

namespace engine {

struct JointMotor2D {
  /// Degrees per second.
  float motorSpeed = 0;
  /// N*m the motor may use to reach its speed.
  float maxMotorTorque = 10000;
  static void Reflect(TypeBuilder<JointMotor2D>& t);
};

struct JointAngleLimits2D {
  /// Degrees from the angle at build time; min <= max.
  float min = 0;
  float max = 359;
  static void Reflect(TypeBuilder<JointAngleLimits2D>& t);
};

class HingeJoint2D final : public Joint2D {
 public:
  WOBBLE_COMPONENT(HingeJoint2D)
  HingeJoint2D();

  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(const JointMotor2D& value);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(const JointAngleLimits2D& value);

  /// Degrees, relative to the angle at build time; 0 while the joint is not built.
  float jointAngle() const;
  /// Degrees per second of the own body relative to the connected one.
  float jointSpeed() const;
  /// Torque the motor applied in the last step, N*m.
  float motorTorque() const;

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* own, b2Body* other) override;
  void ApplyAnchors() override;

 private:
  void ApplyMotor();
  void ApplyLimits();

  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
};

}  // namespace engine

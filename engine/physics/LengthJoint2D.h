#pragma once
// LengthJoint2D: the base of the joints built on Box2D's distance joint (DistanceJoint2D,
// SpringJoint2D). It keeps a distance between the two anchors, set by hand or measured between
// them whenever the joint is built; what the distance means (a rod, a rope, a spring's rest
// length) is the derived joint's.

#include "engine/physics/Joint2D.h"

struct b2DistanceJointDef;

namespace engine {

class LengthJoint2D : public Joint2D {
 public:
  WOBBLE_COMPONENT(LengthJoint2D)

  /// Units, >= 0.005 (Box2D's floor).
  float distance() const { return distance_; }
  void SetDistance(float value);
  /// When set, the distance is measured between the anchors whenever the joint is built.
  /// Switching it off keeps the current distance.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool value);

 protected:
  explicit LengthJoint2D(float distance);
  void Configure(b2Body* own, b2Body* other) final;
  void ApplyAnchors() final;
  /// Fills Box2D's definition between `own` and `other`: the anchors, the collision flag and
  /// the distance as its rest length; the derived joint sets the limits and the spring.
  void FillDef(b2DistanceJointDef& def, b2Body* own, b2Body* other) const;
  /// The distance changed while the joint may live (joint_ may be null).
  virtual void OnDistanceChanged() = 0;
  /// A setting that must be a finite number >= 0; false, reported once, when it is not.
  bool CheckNonNegative(float value, const char* what) const;

  float distance_;

 private:
  bool autoConfigureDistance_ = true;
};

}  // namespace engine

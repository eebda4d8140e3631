#pragma once
// DistanceJoint2D: keeps the anchors `distance` apart like a rigid rod, or, with
// `maxDistanceOnly`, like a rope that only stops them from moving further apart.

#include "engine/physics/Joint2D.h"

namespace engine {

class DistanceJoint2D final : public Joint2D {
 public:
  WOBBLE_COMPONENT(DistanceJoint2D)
  DistanceJoint2D();

  /// Units, >= 0.005 (Box2D's floor).
  float distance() const { return distance_; }
  void SetDistance(float value);
  /// When set, the distance is measured between the anchors whenever the joint is built.
  /// Switching it off keeps the current distance.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool value);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool value);

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* own, b2Body* other) override;
  void Configure(b2Body* own, b2Body* other) override;
  void ApplyAnchors() override;

 private:
  void ApplyLimits();

  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  bool maxDistanceOnly_ = false;
};

}  // namespace engine

#pragma once
// DistanceJoint2D: keeps the anchors `distance` apart like a rigid rod, or, with
// `maxDistanceOnly`, like a rope that only stops them from moving further apart.

#include "engine/physics/LengthJoint2D.h"

namespace engine {

class DistanceJoint2D final : public LengthJoint2D {
 public:
  WOBBLE_COMPONENT(DistanceJoint2D)
  DistanceJoint2D();

  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool value);

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* own, b2Body* other) override;
  void OnDistanceChanged() override { ApplyLimits(); }

 private:
  void ApplyLimits();

  bool maxDistanceOnly_ = false;
};

}  // namespace engine

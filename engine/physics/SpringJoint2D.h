#pragma once
// SpringJoint2D: pulls the two anchors towards `distance` apart like a damped spring. The spring
// is tuned by frequency (Hz) and damping ratio, and stays so when either body's mass changes
// (Box2D's stiffness is in N/m, so it is recomputed). A frequency of 0 makes it a rigid rod.
// Unlike Box2D's own distance joint, the anchors may swing through each other: a spring resting
// at zero length has no stop there.

#include "engine/physics/LengthJoint2D.h"

namespace engine {

class SpringJoint2D final : public LengthJoint2D {
 public:
  WOBBLE_COMPONENT(SpringJoint2D)
  SpringJoint2D();

  // distance(): the rest distance between the anchors. With a distance at Box2D's floor the
  // connected anchor alone gives the rest placement.
  /// Oscillation frequency in Hz, >= 0 (0: rigid).
  float frequency() const { return frequency_; }
  void SetFrequency(float value);
  /// 0 = no damping, 1 = critical damping.
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float value);

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body* own, b2Body* other) override;
  void Retune() override;
  void OnDistanceChanged() override { Retune(); }

 private:
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};

}  // namespace engine

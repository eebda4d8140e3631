#pragma once
// EffectorAnimation_GravityReverse: a second design of the InverseGravity icon's idle animation.
// It moves the arrows and times the turns as EffectorAnimation_InverseGravity does, with three
// differences: the container's rotation is zeroed before the rest poses are captured, the first
// turn waits rotationInterval + rotationDuration (2.8 s by default), and each turn goes from 0
// to 180 degrees (InOutQuad) and then snaps back to 0, which looks the same for a symmetric
// icon.

#include "game/effectors/EffectorAnimation_InverseGravity.h"

namespace game {

class EffectorAnimation_GravityReverse : public EffectorAnimation_InverseGravity {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_GravityReverse)

 protected:
  engine::Routine Turn(float duration) override;
  float FirstTurnTime(float now) const override { return now + rotationInterval + rotationDuration; }
  void PrepareContainer() override;
};

}  // namespace game

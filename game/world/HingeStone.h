#pragma once
// HingeStone: a stone that swings or turns on its hinge (layer 10, which the ball's nodes
// recognise). Its body is out of the simulation from its creation until its second frame, so the
// stone holds still while the level settles; GameController.StartGame switches the hinge's motor
// on when the run starts (when the motor speed set in the level is at least 0.001 in magnitude).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class HingeStone : public engine::Component {
 public:
  WOBBLE_COMPONENT(HingeStone)

  static constexpr int kLayer = 10;
  /// Slowest motor speed (degrees per second) that the run start switches on.
  static constexpr float kMinMotorSpeed = 0.001f;

  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::HingeJoint2D> hinge;

  void Awake() override;
  void Update() override;

  /// Switches the motor on when its speed is large enough (the run start's step).
  void StartMotor();

  int frames() const { return frameCounter; }

 private:
  int frameCounter = 0;
};

}  // namespace game

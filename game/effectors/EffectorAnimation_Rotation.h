#pragma once
// EffectorAnimation_Rotation: the RightRotation and LeftRotation icons' idle animation: `arrows` spins steadily at speed1
// degrees per second (its sense is the sign of speed1). The angle is set in the world, so the
// spin looks the same however the player turned the effector.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_Rotation : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_Rotation)
  using DeafultParams = EffectorAnimation::DeafultParams;

  engine::Ref<engine::Transform> arrows;
  float speed1 = 1;

  /// The world z angle at clock time t: Repeat(t * speed, 360), degrees.
  static float AngleAt(float t, float speed);

  void Start() override;
  void Update() override;

 private:
  DeafultParams arrowsDefault;
};

}  // namespace game

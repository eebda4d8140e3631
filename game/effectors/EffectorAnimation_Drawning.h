#pragma once
// EffectorAnimation_Drawning: the Drowning icon's idle animation: the anchor swings by
// amp1 * S(speed1) degrees about its ring.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_Drawning : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_Drawning)
  using DeafultParams = EffectorAnimation::DeafultParams;

  engine::Ref<engine::Transform> anchor;
  float speed1 = 1;
  float amp1 = 1;

  void Start() override;
  void Update() override;

 private:
  DeafultParams anchorDefault;
};

}  // namespace game

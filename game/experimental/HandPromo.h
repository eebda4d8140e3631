#pragma once
// HandPromo: a test component for promotional captures: an on-screen hand that follows the
// pointer and presses down (80 % of its size) while the pointer is held. Its rectangle's
// anchored position is set to the pointer's screen position, so it belongs on a rectangle
// anchored at the canvas's bottom-left corner.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class HandPromo : public engine::Component {
 public:
  WOBBLE_COMPONENT(HandPromo)

  static constexpr float kPressedScale = 0.8f;

  /// Content; not used by the game.
  engine::Ref<engine::GameObject> go_click;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> rt_;
  float startScale = 1;
};

}  // namespace game

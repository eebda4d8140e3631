#pragma once
// Button_Solve: the sign that offers the solution reveal. This version shows and hides its
// object; the pull-down sign, the rewarded video and placing the solution come with the
// solution-reveal issue.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Button_Solve : public engine::Component {
 public:
  WOBBLE_COMPONENT(Button_Solve)

  static engine::Ref<Button_Solve> main;

  /// The sign's object, hidden until offered.
  engine::Ref<engine::GameObject> go_Button;

  void ShowButton();
  void HideButton();
  bool showed() const;

  void Awake() override;

  static void ResetStatics();
};

}  // namespace game

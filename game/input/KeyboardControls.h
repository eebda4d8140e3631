#pragma once
// KeyboardControls: the keys a desktop player expects, on the "Managers" object beside the
// touch driver (Escape, the back key, stays with Menu and the animated labels).
//   On a level:  Space or Enter presses Start, and stops a run as a tap does; R restarts; F cycles
//                a run's speed (FastForward).
//   On menus, popups and the finish screen: Tab / Shift+Tab and the arrow keys move a visible
//   focus between the buttons the pointer could press now (shown, interactable and not covered),
//   and Space or Enter presses the focused one; R on the finish screen is Replay.
// The focus shows as a ring round the button (a child of it, drawn over it, never hit by the
// pointer) and the button's hover growth; the mouse or a finger moving or pressing takes it away.
// While a text field has the keyboard (a name being typed) no key here does anything.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
}

namespace game {

class MenuButton;

class KeyboardControls : public engine::Component {
 public:
  WOBBLE_COMPONENT(KeyboardControls)

  /// The focused button, null when the focus is hidden.
  MenuButton* focused() const { return focused_.get(); }
  /// The buttons the focus may move to now, in reading order (top to bottom, left to right).
  std::vector<MenuButton*> Navigable() const;

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  /// Space, Enter and R while a level is shown; true when the level took the key.
  bool LevelKeys();
  void MenuKeys();
  void MoveFocus(engine::Vector2 direction);
  void StepFocus(int step);
  void Focus(MenuButton* button);
  void PressFocused();
  void PlaceRing();

  engine::Ref<MenuButton> focused_;
  engine::Ref<engine::GameObject> ring_;
  engine::Vector2 lastPointer_{-1, -1};
};

}  // namespace game

#pragma once
// ButtonEffector: one button of the in-game effector bar. It shows its kind's icon, how many
// effectors of that kind are left and a tooltip joined to it by a line. A press (the button
// widget's pointer-down event, bound in the template to TakeEffector) creates an effector of the
// kind under the pointer and puts it in the player's hand; Effector decides on the release
// whether it stays or comes back (ReturnToButton raises the count again). The solution reveal
// takes effectors through TakeEffectorForSolve without the pointer.
//
// The bar (Menu.FillEffectorButtons) creates buttons from the "Button_Effector" template and
// calls SetType, SetCount and RefreshLineTarget on each.
//
// Icons: `sprites` holds one picture per kind, indexed by the kind's value. A slot the template
// leaves empty is filled from the kind's effector template (EffectorIcon), so the bar shows the
// icon the level shows.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/Effector.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class MenuButton;

class ButtonEffector : public engine::Component {
 public:
  WOBBLE_COMPONENT(ButtonEffector)

  /// The kind this button hands out (set by SetType).
  Effector::Type type = Effector::Type::BaloonFlight;
  /// The button widget; not interactable while the count is 0.
  engine::Ref<MenuButton> mBtn;
  /// One icon per kind, by value.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> txt_Count;
  engine::Ref<engine::Text> txt_Tooltip;
  /// The line from the tooltip to the button (pivot at the tooltip's end).
  engine::Ref<engine::RectTransform> rt_LineTarget;
  /// Effectors of this kind still in the bar.
  int count = 0;
  /// The button's own rectangle (looked up at creation).
  engine::Ref<engine::RectTransform> rt;

  void SetType(Effector::Type t);
  /// Shows the count; a count of 0 or less makes the button non-interactable and dims the
  /// label to alpha 0.3.
  void SetCount(int count);
  /// The press: a new effector of the kind, in the hand. Nothing outside placement (game state
  /// gameLoaded), at count 0, without a current level, while another effector is in the hand,
  /// or when the kind's template is missing (then the count is left as it was).
  void TakeEffector();
  /// A new effector of the kind for the solution reveal, at the template's x and y and z -0.6,
  /// its indicator hidden; null at count 0 or without a template or level. No state test.
  Effector* TakeEffectorForSolve();
  /// Turns the tooltip line towards the button and stretches it to the button's rim.
  void RefreshLineTarget();

  void Awake() override;

 private:
  /// The kind's effector, created under the current level's effectorsContainer; null (the
  /// count untouched) when it cannot be made.
  Effector* CreateEffector();
  std::shared_ptr<engine::Sprite> SpriteOf(Effector::Type t);
};

}  // namespace game

#pragma once
// PointerWording: the mouse's wording of a label whose Lang holds the touch screen's ("Tap
// anywhere to stop" becomes "Click anywhere to stop"). The label follows the input last used:
// the mouse's words after a mouse move or click, the Lang's after a touch (and before any input
// on a touch screen).

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

class PointerWording : public engine::Component {
 public:
  WOBBLE_COMPONENT(PointerWording)

  /// The label's words for the mouse, English and Russian.
  std::string engClick;
  std::string rusClick;

  void OnEnable() override;
  void Update() override;

 private:
  void Apply(bool touch);

  int shownTouch_ = -1;  // the wording written last: 1 touch, 0 mouse, -1 none yet
};

}  // namespace game

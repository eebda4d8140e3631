#pragma once
// TouchController: the touch module's per-frame driver. On a touch screen every finger that
// went down this frame gets an ATouch ("Touch") and every record is updated; elsewhere a press
// of the left mouse button starts one ("Mouse"), only the first record is updated, and a swipe
// it made is written to the log ("Swipe Direction: " and the direction). Fingers come from SDL's
// finger events through Input (the leading finger also drives the pointer; SDL's mouse events
// made from touches are dropped there, so nothing is counted twice).
//
// The game's own pointer handling reads Input directly; the records are for the swipe line and
// for components that want finger tracks.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game::TouchController {

class TouchController : public engine::Component {
 public:
  WOBBLE_COMPONENT(TouchController)

  void Awake() override;
  void Update() override;

 private:
  void TrackFingers();
  void TrackMouse();
};

}  // namespace game::TouchController

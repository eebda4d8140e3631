/*
 * Holds the touch module's shared static state and two ways to empty it.
 */
#include "game/input/TouchInput.h"

#include "game/input/ATouch.h"

namespace game::TouchController {

int TouchInput::touchCount = 0;
bool TouchInput::controlLocked = false;
std::vector<std::shared_ptr<ATouch>> TouchInput::touches;

// Unlocking empties the list too, and touchCount keeps its value.
void TouchInput::LockConrol(bool state) {
  touches = {};
  controlLocked = state;
}

void TouchInput::ResetStatics() {
  touchCount = 0;
  controlLocked = false;
  touches.clear();
}

}  // namespace game::TouchController

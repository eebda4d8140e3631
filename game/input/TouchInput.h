#pragma once
// TouchInput: the touch module's process-wide records, oldest first, filled and updated by the
// TouchController component every frame. Engine::Reset empties them.

#include <memory>
#include <vector>

namespace game::TouchController {

class ATouch;

class TouchInput {
 public:
  /// The list's size as last recorded.
  static int touchCount;
  /// While set, the driver does nothing.
  static bool controlLocked;
  static std::vector<std::shared_ptr<ATouch>> touches;

  /// Drops every record and sets controlLocked (spelled as the game spells it).
  static void LockConrol(bool state);

  static void ResetStatics();
};

}  // namespace game::TouchController

#pragma once
// PlayerMenu: the decorative ball of the main menu. While the pointer moves its eyes look toward
// it: the eyes' object heads for its rest offset turned toward the pointer, the full offset once
// the pointer is 1/0.6 world units away or more, a looking-down offset a little damped; half a
// second after the pointer stopped they head back to rest. The eyes glide at 2 world units per
// second at most, on the frame clock.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Transform;
}

namespace game {

class PlayerMenu : public engine::Component {
 public:
  WOBBLE_COMPONENT(PlayerMenu)
  using Vector2 = engine::Vector2;

  /// The eyes' object (content).
  engine::Ref<engine::Transform> tEyes;

  /// Where the eyes head for a pointer `v` world units from the ball, for a rest offset `rest`.
  static Vector2 LookOffset(Vector2 v, Vector2 rest);
  /// Where the eyes head now, local x and y.
  Vector2 target() const { return targetDir; }

  void Start() override;
  void Update() override;

 private:
  void FollowPointer();

  Vector2 mPos;
  Vector2 mPosOld;
  Vector2 starDir;
  Vector2 targetDir;
  float timer = 0;
};

}  // namespace game

#pragma once
// EffectorAnimation: what the effector icons' idle animations share. Each member component
// (EffectorAnimation_Baloon and its siblings, one per icon design) keeps the rest pose of the
// parts it moves and every frame sets their local placement from the frame clock alone, so all
// effectors of one kind move in step, in placement and during runs, and stop while hidden
// (their object is inactive). The members read no game state and nothing calls them.
//
// Bar buttons show the kind's icon as a picture baked once from the template (EffectorIcon):
// the template is dormant, so the bar shows the rest pose and stays still beside the moving
// level.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation {
 public:
  /// The rest pose of one animated part, x and y only (z is written as 0, as the icons are flat).
  struct DeafultParams {
    DeafultParams() = default;
    /// Reads the part's local position, local Euler angles (degrees) and local scale; a missing
    /// part gives the zero pose with scale 1.
    explicit DeafultParams(const engine::Transform* t);
    engine::Vector2 localPosition;
    engine::Vector2 localEulerAngles;
    engine::Vector2 localScale{1, 1};
  };

  /// One rest pose per part, index for index.
  static std::vector<DeafultParams> Capture(std::span<const engine::Ref<engine::Transform>> parts);

  /// 1 - |Repeat(x, 2) - 1|: 0 -> 1 -> 0 with period 2.
  static float PingPong(float x);
  /// The smooth swing 2 * clamp01(InOutSine(PingPong(t * speed))) - 1 between -1 and +1, period
  /// 2 / speed seconds.
  static float Wave(float t, float speed);
  /// The clock the members run on: the frame clock, seconds.
  static float Now();

  /// Writes a part's local position (x, y, 0); nothing for a missing part.
  static void SetPosition(engine::Transform* part, engine::Vector2 p);
  /// Writes a part's local rotation (0, 0, z); nothing for a missing part.
  static void SetAngle(engine::Transform* part, float z);
};

}  // namespace game

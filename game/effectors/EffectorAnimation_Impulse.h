#pragma once
// EffectorAnimation_Impulse: the Impulse icon's idle animation, a running light of one third of
// a unit per arrow. With L = offset + 1 and s = Repeat(-speed * t, L), arrow i is lit (its
// renderer's alpha 1, else 0.5; the colour kept) while i/3 < s < (i + 1)/3, and swells by up to
// 0.08 near the middle of its third. s falls from L to 0 and wraps, so with three arrows the
// light runs from arrow 2 to arrow 0 (upwards, as the impulse pushes), then pauses for
// offset / speed s.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
class VectorShape;
}  // namespace engine

namespace game {

class EffectorAnimation_Impulse : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_Impulse)
  using DeafultParams = EffectorAnimation::DeafultParams;

  std::vector<engine::Ref<engine::Transform>> arrows;
  /// The arrows' shapes, same count and order.
  std::vector<engine::Ref<engine::VectorShape>> renderers;
  float speed = 1;
  /// The pause after each run of the light, in units of 1 / speed seconds.
  float offset = 0;

  /// The light's place at clock time t, in [0, offset + 1].
  float LightAt(float t) const;
  /// Arrow i's alpha and extra scale for a light at s.
  static float AlphaOf(int i, float s);
  static float SwellOf(int i, float s);

  void Start() override;
  void Update() override;

 private:
  std::vector<DeafultParams> arrowsDefault;
};

}  // namespace game

#pragma once
// PlayerEyes: the ball's face. It keeps a pair of eye objects on the moving ball (on its
// barycenter, or on the component's own object when there is no ball), lets each wander within
// +-playerSize/2 around its place with smooth noise, so the ball looks alive, and blinks at
// irregular intervals: 3 to 4 s apart, and about one blink in 33 is followed by a second one
// 0.3 to 1 s later.
//
// Moments: Start draws the noise seeds and captures each eye's offset from the object and eye
// 0's scale (the open eye); LateUpdate places the eyes and schedules blinks, after every update
// (the ball refreshes its barycenter in its own LateUpdate, which runs first: it is the first
// component on the ball). A blink is 0.2 s on the frame clock, run by LateUpdate, that squashes both eyes
// to a tenth of their height at its middle and ends with both at the open scale exactly.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Transform;
}

namespace game {

class Player;

class PlayerEyes : public engine::Component {
 public:
  WOBBLE_COMPONENT(PlayerEyes)

  static constexpr float kBlinkDuration = 0.2f;
  /// The wander amplitude set at Start, world units.
  static constexpr float kPlayerSize = 0.07f;

  /// The ball the eyes follow; none: they follow this component's object.
  engine::Ref<Player> player;
  /// The two eye objects (a third or later is left alone).
  std::vector<engine::Ref<engine::Transform>> eyes;

  // ---- runtime ----
  /// Noise offsets, one per eye, drawn in [0, 10000) at Start.
  std::array<float, 2> seed{};
  /// Wander amplitude, world units.
  float playerSize = 0;

  /// Frame-clock time of the next blink.
  float nextBlinkTime() const { return blinkTimer; }
  bool blinking() const { return blinkStart_ >= 0; }
  /// Eye 0's scale at start: the open eye.
  engine::Vector3 openScale() const { return startScale; }

  void Start() override;
  void LateUpdate() override;

 private:
  static constexpr size_t kEyes = 2;
  engine::Transform* Eye(size_t i) const;
  void PlaceEyes(float now);
  void ScheduleBlink(float now);
  /// Squashes the eyes for the blink under way at `now`; opens them when it is over.
  void Blink(float now);
  /// The eyes' vertical scale `a` of the way from open (0) to a tenth (1).
  void SquashEyes(float a);

  float blinkTimer = 0;
  /// Frame-clock start of the blink under way; -1 for none.
  float blinkStart_ = -1;
  std::array<engine::Vector3, 2> startOffset{};
  engine::Vector3 startScale{1, 1, 1};
};

}  // namespace game

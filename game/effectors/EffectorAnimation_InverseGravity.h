#pragma once
// EffectorAnimation_InverseGravity: the InverseGravity icon's idle animation. The two arrows
// bob against each other by a = amp1 * S(speed1), and every rotationInterval seconds the arrows'
// container makes a half-turn lasting rotationDuration (InOutSine), keeping its new orientation.
// The first turn starts on the first frame.
//
// The turn check, each frame after the arrows: when now > rotationTimer the turn routine starts
// and rotationTimer = now + rotationInterval + rotationDuration. A turn runs to its end; only
// disabling or destroying the object stops it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/effectors/EffectorAnimation.h"

namespace engine {
class Transform;
}

namespace game {

class EffectorAnimation_InverseGravity : public engine::Component {
 public:
  WOBBLE_COMPONENT(EffectorAnimation_InverseGravity)
  using DeafultParams = EffectorAnimation::DeafultParams;

  engine::Ref<engine::Transform> arrow1;
  engine::Ref<engine::Transform> arrow2;
  engine::Ref<engine::Transform> arrowContainer;
  float speed1 = 1;
  float amp1 = 1;
  /// Rest between turns, and the length of one turn, seconds.
  float rotationInterval = 2;
  float rotationDuration = 0.8f;

  /// Frame-clock time after which the next turn starts.
  float nextTurnTime() const { return rotationTimer; }

  void Start() override;
  void Update() override;

 protected:
  /// The half-turn: from the container's angle at the start, 180 degrees over `duration`
  /// (InOutSine), then the angle wrapped into [0, 360].
  virtual engine::Routine Turn(float duration);
  /// The clock time of the first turn, given the start time.
  virtual float FirstTurnTime(float now) const { return now; }
  /// Runs before the rest poses are captured.
  virtual void PrepareContainer() {}

  DeafultParams arrow1Default, arrow2Default, arrowContainerDefault;
  float rotationTimer = 0;
};

}  // namespace game

#pragma once
// RotationHandle: the ring around an effector that can be turned, shown while the effector is
// selected. A press inside the ring (strictly between radiusInner and radiusOuter from the
// centre) of the selected effector grabs it; while held, the effector turns about its centre so
// that it keeps the angle it had to the pointer at the grab (no jump); the release lets go.
// A press at the centre belongs to the effector's own pick-up (Effector), which needs the press
// within the effector's smaller radiusInner.
//
// Moments: Awake looks up the effector; Start captures the ring's colours; Update runs the
// pointer logic (CheckHit) while the game state is gameLoaded.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
class VectorShape;
}  // namespace engine

namespace game {

class Effector;

class RotationHandle : public engine::Component {
 public:
  WOBBLE_COMPONENT(RotationHandle)
  using Vector2 = engine::Vector2;

  /// The ring graphics, shown while the effector is selected.
  engine::Ref<engine::GameObject> controls;
  /// The ring's arrows and background (shapes; their colours brighten while held).
  engine::Ref<engine::VectorShape> sprRen_ControlsArrows;
  engine::Ref<engine::VectorShape> sprRen_ControlsBackground;
  /// Edges of the ring, world units.
  float radiusInner = 1;
  float radiusOuter = 2.5f;
  /// Degrees a held ring must move the effector before it counts as turned (the ring tutorial).
  static constexpr float kTurnDegrees = 1.0f;

  /// The per-frame pointer logic: grab, turn, let go.
  void CheckHit();
  /// Degrees from a to b, counter-clockwise positive; 0 when either is (nearly) zero.
  static float SignedAngle(Vector2 a, Vector2 b);

  bool held() const { return controlsLocked; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Grab(Vector2 fromCentre);
  void LetGo();

  engine::Ref<Effector> effector;
  engine::Color defaultColorControlsArrows;
  engine::Color defaultColorControlsBackground;
  bool controlsLocked = false;
  /// Degrees between the effector's up direction and the pointer direction at the grab.
  float angleOffset = 0;
};

}  // namespace game

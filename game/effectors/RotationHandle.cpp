/*
 * Turns an effector by dragging the ring around it. Update sends each frame to CheckHit while the
 * state is gameLoaded, and CheckHit handles press, turn and release in that order, so a press and
 * release within one frame still ends let go. Grab stores the angle offset that the turning step
 * subtracts, and LetGo ends the hold and puts back the colours Start saved.
 */
#include "game/effectors/RotationHandle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/VectorShape.h"
#include "game/core/Globals.h"
#include "game/core/RingTutorial.h"
#include "game/effectors/Effector.h"
#include "game/effectors/EffectorPointer.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

void RotationHandle::Reflect(engine::TypeBuilder<RotationHandle>& t) {
  t.Field("controls", &RotationHandle::controls)
      .Field("sprRen_ControlsArrows", &RotationHandle::sprRen_ControlsArrows)
      .Field("sprRen_ControlsBackground", &RotationHandle::sprRen_ControlsBackground)
      .Field("radiusInner", &RotationHandle::radiusInner).Limits(0, 100)
      .Field("radiusOuter", &RotationHandle::radiusOuter).Limits(0, 100);
}

void RotationHandle::Awake() { effector = GetComponent<Effector>(); }

void RotationHandle::Start() {
  if (sprRen_ControlsArrows) defaultColorControlsArrows = sprRen_ControlsArrows->color;
  if (sprRen_ControlsBackground) defaultColorControlsBackground = sprRen_ControlsBackground->color;
}

void RotationHandle::Update() {
  // Leaving gameLoaded in mid-hold releases the ring here, since CheckHit no longer runs to see
  // the button go up.
  if (Globals::gameState == State::gameLoaded) CheckHit();
  else if (controlsLocked) LetGo();
}

// The arc cosine gives the size and the cross product the sign: from (0, 1) to (-1, 0) the cross
// product is 1, so the result is +90.
float RotationHandle::SignedAngle(Vector2 a, Vector2 b) {
  const float bLength = b.magnitude();
  b = bLength > 0.00001f ? b / bLength : Vector2::zero();
  const float product = a.sqrMagnitude() * b.sqrMagnitude();
  if (product < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  const float cosine = engine::Mathf::Clamp(Vector2::Dot(a, b) / std::sqrt(product), -1.0f, 1.0f);
  const float angle = std::acos(cosine) * 57.29578f;
  return a.x * b.y - a.y * b.x < 0 ? -angle : angle;
}

void RotationHandle::CheckHit() {
  Vector2 p;
  if (!effector || !EffectorPointer::WorldPoint(p)) return;
  const Vector2 fromCentre = p - Vector2(transform()->position());
  if (engine::Input::GetMouseButtonDown(0) && effector->selected) {
    const float d = fromCentre.magnitude();
    if (radiusInner < d && d < radiusOuter) Grab(fromCentre);
  }
  if (controlsLocked) {
    // Read before the new angle is written: x and y go back unchanged, and z is compared through
    // DeltaAngle, which takes 359 and -1 as the same angle.
    const Vector3 e = transform()->eulerAngles();
    // Grabbed at 90 degrees with the effector upright, the offset is 90 and the angle stays 0;
    // moving the pointer to 120 turns the effector to 30.
    const float angle = SignedAngle(Vector2::up(), fromCentre) - angleOffset;
    transform()->SetEulerAngles({e.x, e.y, angle});
    // A hold that does not move the angle is no turn yet.
    if (std::fabs(engine::Mathf::DeltaAngle(e.z, angle)) > kTurnDegrees) RingTutorial::OnTurn();
  }
  if (engine::Input::GetMouseButtonUp(0)) LetGo();
}

void RotationHandle::Grab(Vector2 fromCentre) {
  controlsLocked = true;
  angleOffset = SignedAngle(Vector2(transform()->up()), fromCentre);
  // Works from the saved defaults rather than the current colours, so repeated grabs do not keep
  // doubling the alpha.
  auto brighter = [](Color c) { return Color(c.r, c.g, c.b, c.a * 2); };
  if (sprRen_ControlsArrows) sprRen_ControlsArrows->color = brighter(defaultColorControlsArrows);
  if (sprRen_ControlsBackground) sprRen_ControlsBackground->color = brighter(defaultColorControlsBackground);
}

void RotationHandle::LetGo() {
  controlsLocked = false;
  if (sprRen_ControlsArrows) sprRen_ControlsArrows->color = defaultColorControlsArrows;
  if (sprRen_ControlsBackground) sprRen_ControlsBackground->color = defaultColorControlsBackground;
}

}  // namespace game

/*
 * Each frame the pointer is first turned into a local target for the eyes, and the eyes' object
 * then moves toward that target at a limited speed. The offset read at the start is both the
 * target for an idle pointer and the reach of every look.
 */
#include "game/ball/PlayerMenu.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Vector3;

void PlayerMenu::Reflect(engine::TypeBuilder<PlayerMenu>& t) { t.Field("tEyes", &PlayerMenu::tEyes); }

void PlayerMenu::Start() {
  if (tEyes) starDir = Vector2(tEyes->localPosition());
  targetDir = starDir;
}

// For a rest offset of length 0.1 and a pointer 2 units straight below, k is clamped to 1, y0 is
// -0.1 and the damping factor 0.92, giving y = -0.092.
engine::Vector2 PlayerMenu::LookOffset(Vector2 v, Vector2 rest) {
  const Vector2 dir = v.normalized();
  const float k = engine::Mathf::Clamp01(v.magnitude() * 0.6f);
  const float r = rest.magnitude();
  const float y0 = k * dir.y * r;
  // Looking down is damped, so the eyes do not slide off the bottom of the face.
  return Vector2(k * dir.x * r, y0 < 0 ? y0 * std::fabs(y0 + 1.02f) : y0);
}

void PlayerMenu::Update() {
  FollowPointer();
  if (!tEyes) return;
  const Vector3 p = tEyes->localPosition();
  tEyes->SetLocalPosition(
      Vector3::MoveTowards(p, Vector3(targetDir.x, targetDir.y, p.z), 2.0f * engine::Time::deltaTime()));
}

void PlayerMenu::FollowPointer() {
  const float now = engine::Time::time();
  mPos = Vector2(engine::Input::mousePosition());
  const engine::Camera* camera = engine::Camera::main();
  if ((mPos - mPosOld).sqrMagnitude() >= 1e-10f && camera) {
    const Vector2 w(camera->ScreenToWorldPoint(Vector3(mPos.x, mPos.y, 0)));
    // Moved up only when a move counts, so within the half second smaller drifts add up.
    mPosOld = mPos;
    targetDir = LookOffset(w - Vector2(transform()->position()), starDir);
    timer = now;
  }
  if (now > timer + 0.5f) {
    mPos = Vector2(engine::Input::mousePosition());
    mPosOld = mPos;
    targetDir = starDir;
  }
}

}  // namespace game

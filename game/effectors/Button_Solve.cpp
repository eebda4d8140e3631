/*
 * Runs a sign on a rope that slides into view, swings, can be dragged and fires OnClick after it
 * is let go. ShowButton and HideButton record the wanted state in isHided at once and leave the
 * movement to a coroutine. PointerLogic handles the drag each frame, and a release starts the same
 * hide with hidedByMouse set, which is how Hide_Coroutine knows to invoke OnClick at its end. The
 * button's position is what counts for the rope: RelayRope derives the rope's place, length and
 * angle from it.
 */
#include "game/effectors/Button_Solve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/Ease.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
using Easing::EaseFunction;

engine::Ref<Button_Solve> Button_Solve::main;

namespace {

// Local z rotation that points a rectangle's up axis along `up` (none for the zero vector).
float AngleOfUp(Vector2 up) {
  if (up.sqrMagnitude() == 0) return 0;
  // Example: up = (1, 0) gives atan2(-1, 0) = -90 degrees, a quarter turn clockwise from the
  // upright position.
  return std::atan2(-up.x, up.y) * engine::Mathf::Rad2Deg;
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void Button_Solve::Reflect(engine::TypeBuilder<Button_Solve>& t) {
  t.Field("rt_rope", &Button_Solve::rt_rope)
      .Field("rt_button", &Button_Solve::rt_button)
      .Field("OnClick", &Button_Solve::OnClick)
      .Method("ShowButton", static_cast<void (Button_Solve::*)()>(&Button_Solve::ShowButton))
      .Method("HideButton", &Button_Solve::HideButton);
}

void Button_Solve::ResetStatics() { main.Reset(); }

void Button_Solve::Awake() {
  // The first instance stays `main`; OnDestroy clears it only when that same instance goes, so
  // destroying a second one does no harm to it.
  if (!main) main = this;
}

void Button_Solve::OnDestroy() {
  if (main.get() == this) main.Reset();
}

void Button_Solve::Start() {
  rt_ = dynamic_cast<engine::RectTransform*>(transform());
  RelayRope();
  isHided = true;
  if (engine::GameObject* canvas = engine::GameObject::Find("Canvas"))
    raycaster_ = canvas->GetComponent<engine::GraphicRaycaster>();
  Init();
}

void Button_Solve::Init() {
  if (rt_) {
    rt_->SetLocalEulerAngles(Vector3::zero());
    rt_->SetAnchoredPosition({0, kUpY});
  }
  if (rt_button) {
    rt_button->SetAnchoredPosition(kButtonRest);
    rt_button->SetLocalEulerAngles(Vector3::zero());
  }
  if (rt_rope) {
    rt_rope->SetAnchoredPosition(kButtonRest);
    rt_rope->SetSizeDelta({kRopeWidth, kRopeRestLength});
    rt_rope->SetLocalEulerAngles(Vector3::zero());
  }
  hidedByMouse = false;
  isHided = true;
  SetPiecesShown(false);
}

// ---- show and hide ----

bool Button_Solve::inSight() const { return rt_button && rt_button->gameObject()->activeSelf(); }

void Button_Solve::ShowButton() {
  if (!isHided) return;
  isHided = false;
  StopCoroutine(cor_ShowHide);
  cor_ShowHide = StartCoroutine(Show_Coroutine(0));
}

void Button_Solve::ShowButton(float delay) {
  if (!isHided) return;
  isHided = false;
  cor_ShowHide = StartCoroutine(Show_Coroutine(delay));
}

void Button_Solve::HideButton() {
  if (isHided) return;
  isHided = true;
  // A hide also ends a drag in progress, otherwise PointerLogic would keep moving the button
  // against the coroutine.
  locked_ = false;
  StopCoroutine(cor_ShowHide);
  cor_ShowHide = StartCoroutine(Hide_Coroutine());
}

engine::Routine Button_Solve::Show_Coroutine(float delay) {
  if (delay > 0) co_await engine::WaitForSeconds(delay);
  // Starts from the present height, so a show that interrupts a hide goes on from there without a
  // jump.
  const float startY = rt_ ? rt_->anchoredPosition().y : kUpY;
  if (rt_rope) rt_rope->SetSizeDelta({kRopeWidth, kRopeRestLength});
  // A hide stopped halfway does not reach its own reset of this flag, and a flag left set would
  // block grabbing.
  isMoving = false;
  SetPiecesShown(true);
  const float start = engine::Time::time();
  for (;;) {
    const float t = (engine::Time::time() - start) / kShowTime;
    // OutBack runs past the goal and returns; clamping t makes the last step land on y = 0 even
    // when a frame comes late.
    SetRootY(startY + (0 - startY) * Ease::OutBack(Clamp01(t)));
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
}

engine::Routine Button_Solve::Hide_Coroutine() {
  const Vector2 from = rt_button ? rt_button->anchoredPosition() : kButtonRest;
  float angle = rt_ ? rt_->localEulerAngles().z : 0;
  // Brings the angle into -180 to 180: 350 degrees becomes -10, so the sign turns back by 10
  // degrees instead of nearly a full circle.
  angle = std::remainder(angle, 360.0f);  // the short way back to upright
  const float startY = rt_ ? rt_->anchoredPosition().y : 0;
  isMoving = true;
  const float start = engine::Time::time();
  for (;;) {
    const float t = (engine::Time::time() - start) / kHideTime;
    if (rt_button)
      rt_button->SetAnchoredPosition({Ease::Lerp(EaseFunction::InCubic, from.x, kButtonRest.x, t),
                                      Ease::Lerp(EaseFunction::InCubic, from.y, kButtonRest.y, t)});
    SetRootY(Ease::Lerp(EaseFunction::InCubic, startY, kUpY, t));
    // Follows the same cubic curve as the movement: halfway through, 1 - 0.125 = 0.875 of the
    // angle is still left.
    const float rootAngle = angle * (1 - Clamp01(t * t * t));
    SetRootAngle(rootAngle);
    RelayRope();
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
  if (isHided) SetPiecesShown(false);  // unless a show was asked for meanwhile
  // Only a release by the pointer gets OnClick, and only after the slide is over; a hide asked for
  // through HideButton alone stays silent.
  if (hidedByMouse) {
    OnClick.Invoke();
    hidedByMouse = false;
  }
  isMoving = false;
}

// ---- the pointer ----

void Button_Solve::Update() { PointerLogic(); }

// The sign is grabbed by the game's pointer: the leading touch where there is one, the left
// mouse button otherwise (on a desktop a touch-only grab could never start the reveal).
void Button_Solve::PointerLogic() {
  if (!rt_) return;
  const Vector3 pointer = engine::Input::mousePosition();
  const Vector2 s{pointer.x, pointer.y};
  // isMoving is set during a hide and not during a show, so the sign can be caught while it comes
  // in but not while it leaves.
  if (engine::Input::GetMouseButtonDown(0) && rt_button && Sys::UIIntersects(rt_button.get(), s) && !isMoving &&
      CheckRaycast(s)) {
    // Stops a show that is still running, which would go on moving the root under the drag.
    StopCoroutine(cor_ShowHide);
    locked_ = true;
    // Remembers where the button was gripped, so that it follows the pointer from that spot rather
    // than centring on it.
    lockedOffset = LocalPoint(s) - rt_button->anchoredPosition();
    SetRootAngle(0);
  }
  if (engine::Input::GetMouseButtonUp(0) && locked_) {
    locked_ = false;
    // Set before the hide starts, for Hide_Coroutine to find. No distance is tested, so a plain
    // click counts just like a pull.
    hidedByMouse = true;
    HideButton();
  }
  if (locked_) {
    rt_button->SetAnchoredPosition(LocalPoint(s) - lockedOffset);
    RelayRope();
    return;
  }
  // The swing follows the clock in radians, one full swing in about 6.3 seconds, and rests while
  // the sign is held.
  if (!isHided) SetRootAngle(kSwingDegrees * std::sin(engine::Time::time()));
}

// Only the front hit counts, so something drawn over the sign blocks the grab. Its parents are
// walked upwards because the hit is usually a child of this object.
bool Button_Solve::CheckRaycast(Vector2 pos) {
  const std::vector<engine::RaycastResult> hits =
      raycaster_ ? raycaster_->Raycast(pos) : engine::GraphicRaycaster::RaycastAll(pos);
  if (hits.empty()) return false;
  for (engine::GameObject* g = hits.front().gameObject; g; g = g->parent())
    if (g == gameObject()) return true;
  return false;
}

// ---- layout ----

void Button_Solve::RelayRope() {
  if (!rt_rope || !rt_button) return;
  const Vector2 p = rt_button->anchoredPosition();
  const float length = p.magnitude();
  const Vector2 dir = length <= 0.00001f ? Vector2::zero() : p / length;
  // The rope hangs from the root: its up axis, turned with the root, points from the button
  // to the root's origin, so in the root's own space it is -dir whatever the root's angle.
  const float angle = AngleOfUp(-dir);
  rt_rope->SetAnchoredPosition(p);
  rt_rope->SetSizeDelta({kRopeWidth, length + kRopeOverhang});
  rt_rope->SetLocalEulerAngles({0, 0, angle});
  rt_button->SetLocalEulerAngles({0, 0, angle});
}

Vector2 Button_Solve::LocalPoint(Vector2 screenPoint) const {
  const Vector3 local = rt_->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  return {local.x, local.y};
}

void Button_Solve::SetRootY(float y) {
  if (rt_) rt_->SetAnchoredPosition({0, y});
}

void Button_Solve::SetRootAngle(float degrees) {
  if (rt_) rt_->SetLocalEulerAngles({0, 0, degrees});
}

// Switches the two pieces and not the root, which carries this component and its coroutines.
void Button_Solve::SetPiecesShown(bool shown) {
  if (rt_button) rt_button->gameObject()->SetActive(shown);
  if (rt_rope) rt_rope->gameObject()->SetActive(shown);
}

}  // namespace game

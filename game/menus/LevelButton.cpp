/*
 * Drives one level tile: its star looks, its lock, its best-run badge and the shake that answers a
 * press on a locked tile. SetLock has to run before ShowBestRun, which reads the lock state just
 * stored. Update polls the mouse itself, because locking also makes the connected button not
 * interactable, and it sways the lock along a fading sine until the shake time is over.
 */
#include "game/menus/LevelButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/toolkit/Sys.h"
#include "game/widgets/MenuButton.h"

namespace game {

void LevelButton::Star::Reflect(engine::TypeBuilder<Star>& t) {
  t.Field("star", &Star::star)
      .Field("off", &Star::off)
      .Field("on", &Star::on)
      .Field("material_Empty", &Star::material_Empty)
      .Field("material_Star", &Star::material_Star)
      .Field("colorOff", &Star::colorOff)
      .Field("colorOn", &Star::colorOn);
}

void LevelButton::Reflect(engine::TypeBuilder<LevelButton>& t) {
  t.Field("id", &LevelButton::id).Limits(0, 1000)
      .Field("btn_text", &LevelButton::btn_text)
      .Field("connectedButton", &LevelButton::connectedButton)
      .Field("stars", &LevelButton::stars).MaxCount(16)
      .Field("img_IconBackground", &LevelButton::img_IconBackground)
      .Field("img_Lock", &LevelButton::img_Lock)
      .Field("btn_BestRun", &LevelButton::btn_BestRun)
      .Field("locked", &LevelButton::locked)
      .Field("starsNum", &LevelButton::starsNum).Limits(0, 3)
      .Method("SetLock", &LevelButton::SetLock)
      .Method("WatchBestRun", &LevelButton::WatchBestRun);
}

// The result follows `state` even when the graphic is missing, so a caller adding up the results
// still counts the earned star.
int LevelButton::Star::SetState(bool state) {
  if (engine::Graphic* graphic = star.get()) {
    graphic->color = state ? colorOn : colorOff;
    graphic->material = state ? material_Star : material_Empty;
    if (auto* image = dynamic_cast<engine::Image*>(graphic)) image->sprite = state ? on : off;
  }
  return state ? 1 : 0;
}

// A sine whose height shrinks linearly to nothing: at t = 0.1 the height is 14 * 0.75 = 10.5 and
// the offset about -6.2.
float LevelButton::ShakeOffset(float t) {
  if (t <= 0 || t >= kShakeTime) return 0;
  constexpr float kTwoPi = 6.2831853f;
  return kShakeAmplitude * (1 - t / kShakeTime) * std::sin(kTwoPi * kShakeFrequency * t);
}

void LevelButton::Update() {
  if (locked && connectedButton && connectedButton->rt && engine::Input::GetMouseButtonDown(0)) {
    const engine::Vector3 p = engine::Input::mousePosition();
    const engine::Vector2 at{p.x, p.y};
    if (Sys::UIIntersects(connectedButton->rt.get(), at) && connectedButton->CheckRaycast(at)) StartShake();
  }
  if (!shaking() || !img_Lock) return;
  engine::Transform* lock = img_Lock->transform();
  const float t = engine::Time::unscaledTime() - shakeStart_;
  const engine::Vector3 now = lock->localPosition();
  // Once the shake time is over the offset is 0, so the last write puts the lock back at its rest
  // x before the shake is cleared.
  lock->SetLocalPosition({lockRestX_ + ShakeOffset(t), now.y, now.z});
  if (t >= kShakeTime) shakeStart_ = -1;
}

void LevelButton::StartShake() {
  if (!img_Lock) return;
  // The rest position is read only from a still lock; a second press during a shake would
  // otherwise take the displaced x as the rest and leave the lock shifted.
  if (!shaking()) lockRestX_ = img_Lock->transform()->localPosition().x;
  shakeStart_ = engine::Time::unscaledTime();
}

void LevelButton::SetLock(bool lockState) {
  for (const Star& s : stars)
    if (s.star) s.star->gameObject()->SetActive(!lockState);
  if (img_Lock) img_Lock->gameObject()->SetActive(lockState);
  locked = lockState;
  if (connectedButton) connectedButton->interactable = !lockState;
}

void LevelButton::ShowBestRun(bool hasRun) {
  if (MenuButton* badge = btn_BestRun.get()) badge->gameObject()->SetActive(hasRun && !locked);
}

void LevelButton::WatchBestRun() {
  if (GameController* controller = GameController::main.get()) controller->WatchBestRun(id);
}

}  // namespace game

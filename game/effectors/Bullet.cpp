/*
 * Samples a bullet's position on physics ticks between StartDrawTrail and StopDrawTrail, then
 * hands the points to DotTrail to build the visible trail.
 */
#include "game/effectors/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "game/ball/DotTrail.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"

namespace game {

std::vector<engine::Ref<Bullet>> Bullet::collection;

void Bullet::Reflect(engine::TypeBuilder<Bullet>& t) {
  t.Field("rb", &Bullet::rb).Field("mat_Trail", &Bullet::mat_Trail)
      .Method("StartDrawTrail", &Bullet::StartDrawTrail)
      .Method("StopDrawTrail", &Bullet::StopDrawTrail);
}

void Bullet::ResetStatics() { collection.clear(); }

void Bullet::Awake() { collection.emplace_back(this); }

engine::Vector2 Bullet::BodyPosition() const {
  // The body's position is preferred; a bullet without a body uses its transform.
  return rb ? rb->position() : Vector2(transform()->position());
}

void Bullet::StartDrawTrail() {
  isDrawingTrail = true;
  oldPos = BodyPosition();
  list_TrailPoints.clear();
}

void Bullet::FixedUpdate() {
  if (!isDrawingTrail || Globals::gameState != State::gameStarted) return;
  // At 5000 points recording stops, but what was taken is kept and still becomes a trail.
  if (static_cast<int>(list_TrailPoints.size()) > kMaxTrailPoints - 1) return;
  const Vector2 p = BodyPosition();
  // oldPos moves only when a point is taken, so slow movement adds up over several ticks until it
  // exceeds 0.2.
  if (Vector2::Distance(p, oldPos) <= kPointSpacing) return;
  list_TrailPoints.push_back(p);
  oldPos = p;
}

void Bullet::StopDrawTrail() {
  isDrawingTrail = false;
  if (list_TrailPoints.empty()) return;
  engine::Transform* container = GameController::main ? GameController::main->trailContainer.get() : nullptr;
  DotTrail::CreateObject("Trail_" + gameObject()->name, container, mat_Trail, list_TrailPoints, kDotSpacing,
                         kDotHalfSize, kTrailColor);
}

}  // namespace game

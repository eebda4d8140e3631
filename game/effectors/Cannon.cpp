/*
 * Turns the use of a cannon effector into one flying bullet. Shoot takes the touching ball from
 * the effector, has CloneBullet copy the template, and readies the copy in a fixed order:
 * IgnoreBall first, then activation, then the push, then the trail. The template is only read, so
 * each shot starts from the same state.
 */
#include "game/effectors/Cannon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Instantiate.h"
#include "game/ball/Player.h"
#include "game/core/Level.h"
#include "game/effectors/Bullet.h"
#include "game/effectors/Effector.h"
#include "game/effectors/EffectorAnimation_Cannon.h"

namespace game {

using engine::Vector2;

void Cannon::Reflect(engine::TypeBuilder<Cannon>& t) {
  t.Field("bullet", &Cannon::bullet)
      .Field("aimLine", &Cannon::aimLine)
      .Field("bulletImpulse", &Cannon::bulletImpulse).Limits(0, 10000)
      .Field("effectorAnimation_Cannon", &Cannon::effectorAnimation_Cannon)
      .Method("Shoot", &Cannon::Shoot);
}

void Cannon::Shoot(Effector* effector) {
  contactedPlayer = effector ? effector->contactedPlayer.get() : nullptr;
  Bullet* shot = CloneBullet();
  if (!shot) return;
  engine::Collider2D* collider = shot->GetComponent<engine::Collider2D>();
  bulletCollider = collider;
  // The pairs are set while the copy is still inactive, before it can touch the ball.
  if (collider && contactedPlayer) IgnoreBall(collider);
  shot->gameObject()->SetActive(true);
  engine::Rigidbody2D* body = shot->rb ? shot->rb.get() : shot->GetComponent<engine::Rigidbody2D>();
  if (body) {
    // Only a dynamic body answers to an impulse, so the type changes first. The speed gained is
    // impulse over mass: 30 on a mass of 2 gives 15 units per second.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->AddForce(Vector2(transform()->up()) * bulletImpulse, engine::ForceMode2D::Impulse);
  }
  shot->StartDrawTrail();
}

Bullet* Cannon::CloneBullet() const {
  const Bullet* original = bullet.get();
  if (!original) {
    engine::Log::Error(gameObject()->ContentPlace() + ": Cannon: no template bullet");
    return nullptr;
  }
  // In the level, not under the cannon: the cannon hides itself when it is used up.
  engine::Transform* parent = Level::current ? Level::current->transform() : nullptr;
  engine::GameObject* copy = engine::Instantiate(original->gameObject(), original->transform()->position(), 0.0f, parent);
  return copy ? copy->GetComponent<Bullet>() : nullptr;
}

void Cannon::IgnoreBall(engine::Collider2D* collider) const {
  // The ball has one collider per node, so the bullet needs one ignored pair for each.
  for (const auto& node : contactedPlayer->list_FrameElements)
    if (node && node->circleCollider2D) engine::Physics2D::IgnoreCollision(collider, node->circleCollider2D.get());
}

}  // namespace game

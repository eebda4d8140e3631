#pragma once
// Cannon: the Cannon kind of effector. Its template binds Shoot to the effector's
// OnPlayerContact with the effector itself as argument, so when the ball uses the cannon up a
// copy of the template bullet is fired along the cannon's up direction. The copy passes through
// the ball that fired it (their contacts are ignored) but meets everything else, other balls
// included, and records its path for the trail.
//
// The template bullet sits inside the cannon, inactive and not dynamic; the aim line is a static
// graphic of the template.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class Bullet;
class Effector;
class EffectorAnimation_Cannon;
class Player;

class Cannon : public engine::Component {
 public:
  WOBBLE_COMPONENT(Cannon)

  /// The template bullet, cloned by every shot.
  engine::Ref<Bullet> bullet;
  /// The aim line graphic.
  engine::Ref<engine::GameObject> aimLine;
  /// Impulse given to a fired bullet, N*s.
  float bulletImpulse = 30;
  /// The icon's idle animation; the cannon does not drive it.
  engine::Ref<EffectorAnimation_Cannon> effectorAnimation_Cannon;

  /// Fires one bullet; `effector` is the cannon effector that was used (its contactedPlayer
  /// is the ball the bullet ignores).
  void Shoot(Effector* effector);

  /// The last fired bullet's collider.
  engine::Collider2D* lastBulletCollider() const { return bulletCollider.get(); }

 private:
  Bullet* CloneBullet() const;
  void IgnoreBall(engine::Collider2D* collider) const;

  engine::Ref<engine::Collider2D> bulletCollider;
  engine::Ref<Player> contactedPlayer;
};

}  // namespace game

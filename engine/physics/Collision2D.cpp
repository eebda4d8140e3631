/*
 * Both accessors follow the `collider` handle afresh on each call and return null once it or the
 * game object is gone.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

GameObject* Collision2D::gameObject() const {
  Collider2D* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
  GameObject* go = gameObject();
  return go ? go->transform() : nullptr;
}

}  // namespace engine

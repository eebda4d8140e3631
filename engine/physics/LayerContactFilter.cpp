/*
 * Decides whether two Box2D fixtures may touch: the layer matrix is asked first, then both
 * colliders' ignore settings, and a fixture without a collider collides with everything.
 */
#include "engine/physics/LayerContactFilter.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

bool LayerContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  auto* a = reinterpret_cast<Collider2D*>(fixtureA->GetUserData().pointer);
  auto* b = reinterpret_cast<Collider2D*>(fixtureB->GetUserData().pointer);
  if (!a || !b) return true;
  if (!Physics2D::LayersCollide(a->layer_, b->layer_)) return false;
  return !a->Ignores(b) && !b->Ignores(a);
}

}  // namespace engine

#pragma once
// Physics2D: the project's physics settings (gravity, the 32 x 32 layer collision matrix, what
// queries see) and the queries themselves (ray casts, collider overlap tests), plus pairwise
// collision ignoring. The settings are process-wide project settings: the game sets them at start
// and Engine::Reset puts them back to their defaults.
//
// Layer masks are bit sets of layers 0..31 (bit n = layer n), as ints.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class PhysicsWorld2D;
class Rigidbody2D;
class Scene;
class Transform;

/// The first thing a ray met; reads as false when it met nothing.
struct RaycastHit2D {
  /// World point where the ray entered the collider.
  Vector2 point;
  /// Unit surface normal at `point`, facing the ray's origin side.
  Vector2 normal;
  /// Distance from the origin to `point`, in units.
  float distance = 0;
  /// `distance` over the ray's requested length (0 for a ray of unlimited length).
  float fraction = 0;
  Collider2D* collider = nullptr;

  /// The body the collider belongs to, or null for a static collider.
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int AllLayers = -1;
  /// Layer 2 is left out of ray casts unless a mask names it.
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

  /// Gravity of every world, units/s^2; (0, -9.81) by default.
  static Vector2 gravity();
  static void SetGravity(Vector2 value);

  /// Whether queries report trigger colliders (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  /// Whether a ray that starts inside a collider reports it at distance 0 (default true).
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool value);

  // The layer collision matrix (symmetric; every pair collides by default).
  static void SetLayerCollision(int layerA, int layerB, bool collide);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  /// The layers `layer` collides with.
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);

  /// Stops (or restarts) contacts between two colliders, whatever their layers. The setting
  /// lasts while both colliders exist.
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

  /// The first collider on `layerMask` that a ray from `origin` along `direction` meets within
  /// `distance` units (unlimited by default). Without a scene the ray is cast in the current
  /// scene's world.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = DefaultRaycastLayers);
  static RaycastHit2D Raycast(Scene* scene, Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = DefaultRaycastLayers);
  static RaycastHit2D Raycast(PhysicsWorld2D* world, Vector2 origin, Vector2 direction,
                              float distance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);

  /// Every other collider on `layerMask` whose shapes overlap `collider`'s, triggers included
  /// unless `includeTriggers` is false; each collider once, in no particular order.
  static std::vector<Collider2D*> OverlapCollider(Collider2D* collider, int layerMask = AllLayers,
                                                  bool includeTriggers = true);

  // Layer-internal.
  static bool LayersCollide(int layerA, int layerB);
  /// Grows whenever the layer matrix changes, so worlds know to refilter their contacts.
  static uint64_t matrixVersion();
};

}  // namespace engine

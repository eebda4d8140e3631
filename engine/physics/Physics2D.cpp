/*
 * Holds the process-wide physics settings and forwards queries to the world they concern. All
 * settings live in one Settings object reached through State(), which also hooks their return to
 * defaults on an engine reset. Gravity is pushed to the existing worlds when set, while a matrix
 * change only raises matrixVersion, a counter that worlds can compare to notice it. Ignored
 * collider pairs are stored on the colliders themselves, not in the settings.
 */
#include "engine/physics/Physics2D.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The project's physics settings: process-wide by design, back to these defaults on
// Engine::Reset.
struct Settings {
  Vector2 gravity{0.0f, -9.81f};
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  std::array<uint32_t, 32> collides;  // collides[a] bit b: layers a and b collide
  uint64_t matrixVersion = 1;
  Settings() { collides.fill(~0u); }
};

Settings& State() {
  static Settings settings;
  static bool hooked = false;
  // Registers the reset hook once, on first use; the lambda can use settings without a capture
  // because it is static.
  if (!hooked) {
    hooked = true;
    Engine::Get().hooks.onReset.push_back([] {
      // Assigning the defaults would put the version back to 1, a number already used. Carrying it
      // over keeps it growing: 7 becomes 8.
      const uint64_t version = settings.matrixVersion;
      settings = Settings();
      settings.matrixVersion = version + 1;  // worlds made after a reset refilter nothing stale
    });
  }
  return settings;
}

bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error(std::string("Physics2D.") + what + ": layer " + std::to_string(layer) + " is not in 0..31; ignored");
  return false;
}

template <class F>
void ForEachWorld(F&& f) {
  for (const auto& scene : Engine::Get().scenes().scenes())
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find(scene.get())) f(*w);
}

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

Vector2 Physics2D::gravity() { return State().gravity; }

void Physics2D::SetGravity(Vector2 value) {
  // Checked before storing, so a rejected value reaches neither the settings nor a world.
  if (!physics_math::IsFinite(value)) {
    Log::Error("Physics2D.gravity: not a finite number; ignored");
    return;
  }
  State().gravity = value;
  ForEachWorld([value](PhysicsWorld2D& w) { w.SetGravity(value); });
}

bool Physics2D::queriesHitTriggers() { return State().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) { State().queriesHitTriggers = value; }
bool Physics2D::queriesStartInColliders() { return State().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool value) { State().queriesStartInColliders = value; }

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (!ValidLayer(layerA, "SetLayerCollision") || !ValidLayer(layerB, "SetLayerCollision")) return;
  Settings& s = State();
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  // Both rows are written to keep the matrix symmetric. Switching off layers 1 and 3 from the
  // defaults clears bit 3 of row 1 (0xFFFFFFF7) and bit 1 of row 3 (0xFFFFFFFD). With layerA equal
  // to layerB, both writes hit the same bit.
  const uint32_t beforeA = s.collides[layerA], beforeB = s.collides[layerB];
  if (collide) {
    s.collides[layerA] |= bitB;
    s.collides[layerB] |= bitA;
  } else {
    s.collides[layerA] &= ~bitB;
    s.collides[layerB] &= ~bitA;
  }
  // Setting a pair to what it already is leaves the version alone, so it signals no change.
  if (s.collides[layerA] != beforeA || s.collides[layerB] != beforeB) ++s.matrixVersion;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision")) return false;
  return !LayersCollide(layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) {
  if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
  // A full row comes out as -1, the same as AllLayers. The 0 returned for an invalid layer also
  // describes a layer that collides with nothing.
  return static_cast<int>(State().collides[layer]);
}

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
  if (!ValidLayer(layer, "SetLayerCollisionMask")) return;
  // Replaces the whole row: a mask of 5 lets the layer collide with 0 and 2 and stops the other
  // 30. Going through SetLayerCollision updates the other layers' rows as well.
  for (int other = 0; other < 32; ++other)
    SetLayerCollision(layer, other, ((static_cast<uint32_t>(mask) >> other) & 1u) != 0);
}

bool Physics2D::LayersCollide(int layerA, int layerB) {
  // The masking keeps the index and the shift within 0..31 without reporting: 33 reads as layer 1.
  return ((State().collides[layerA & 31] >> (layerB & 31)) & 1u) != 0;
}

uint64_t Physics2D::matrixVersion() { return State().matrixVersion; }

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) {
    Log::Error("Physics2D.IgnoreCollision: needs two different colliders");
    return;
  }
  // Recorded on both colliders, so the pair can be looked up from either one.
  a->SetIgnored(b, ignore);
  b->SetIgnored(a, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  return a && b && (a->Ignores(b) || b->Ignores(a));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return Raycast(Engine::Get().scenes().GetActiveScene(), origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Raycast(Scene* scene, Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return Raycast(PhysicsWorld2D::Find(scene), origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Raycast(PhysicsWorld2D* world, Vector2 origin, Vector2 direction, float distance,
                                int layerMask) {
  // No world means no hit: the default result has a null collider and reads as false.
  if (!world) return {};
  return world->Raycast(origin, direction, distance, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCollider(Collider2D* collider, int layerMask, bool includeTriggers) {
  if (!collider || !collider->world()) return {};
  return collider->world()->OverlapCollider(collider, layerMask, includeTriggers);
}

}  // namespace engine

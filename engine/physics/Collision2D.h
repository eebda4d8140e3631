#pragma once
// Collision2D and ContactPoint2D: what a collision callback receives. Seen from the receiving
// object ("this"): `collider` is the other object's collider, `otherCollider` this object's own,
// as the engines designers know name them. Normals point from the other collider towards this
// one, so a ball resting on a floor sees (0, 1). Values are copies; the references inside read
// as null once their targets are destroyed.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  /// World point of contact.
  Vector2 point;
  /// Unit normal, from the other collider towards this one.
  Vector2 normal;
  /// Distance between the surfaces along the normal; negative while they overlap.
  float separation = 0;
  /// Impulses the solver applied at this point in the last step (N*s).
  float normalImpulse = 0;
  float tangentImpulse = 0;
  /// Velocity of the other body's point relative to this body's point, units/s.
  Vector2 relativeVelocity;
  Ref<Collider2D> collider;         // the other collider
  Ref<Collider2D> otherCollider;    // this object's collider
  Ref<Rigidbody2D> rigidbody;       // the other collider's body, null when static
  Ref<Rigidbody2D> otherRigidbody;  // this collider's body, null when static
};

class Collision2D {
 public:
  Ref<Collider2D> collider;
  Ref<Collider2D> otherCollider;
  Ref<Rigidbody2D> rigidbody;
  Ref<Rigidbody2D> otherRigidbody;
  /// Velocity of the other body relative to this one, units/s: measured before the step's
  /// solver for Enter (the approach speed), after the step otherwise.
  Vector2 relativeVelocity;
  /// Every contact point of the pair (Exit carries none).
  std::vector<ContactPoint2D> contacts;

  /// The other collider's object (null once destroyed).
  GameObject* gameObject() const;
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine

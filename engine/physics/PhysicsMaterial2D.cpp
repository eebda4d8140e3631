/*
 * Stores a validated friction and bounciness and passes changes on to the colliders registered as
 * users. A setter rejects a bad value, skips an equal one, and otherwise stores it before
 * NotifyUsers has each collider apply the material again.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {
bool ValidCoefficient(const PhysicsMaterial2D& m, const char* field, float value) {
  if (std::isfinite(value) && value >= 0) return true;
  Log::Error("PhysicsMaterial2D '" + m.name + "': " + field + " must be a finite number >= 0 (got " +
             std::to_string(value) + ")");
  return false;
}
}  // namespace

void PhysicsMaterial2D::Reflect(TypeBuilder<PhysicsMaterial2D>& t) {
  t.Property("friction", &PhysicsMaterial2D::friction, &PhysicsMaterial2D::SetFriction).Limits(0, 1000)
      .Property("bounciness", &PhysicsMaterial2D::bounciness, &PhysicsMaterial2D::SetBounciness).Limits(0, 100);
}

PhysicsMaterial2D::PhysicsMaterial2D() : Object("PhysicsMaterial2D") {}

PhysicsMaterial2D::PhysicsMaterial2D(std::string n, float friction, float bounciness) : Object(std::move(n)) {
  // Going through the setters means a bad argument is logged under the material's name and the
  // member default stays. No users exist yet, so nobody is notified.
  SetFriction(friction);
  SetBounciness(bounciness);
}

PhysicsMaterial2D::~PhysicsMaterial2D() = default;

void PhysicsMaterial2D::SetFriction(float value) {
  if (!ValidCoefficient(*this, "friction", value) || value == friction_) return;
  friction_ = value;
  NotifyUsers();
}

void PhysicsMaterial2D::SetBounciness(float value) {
  if (!ValidCoefficient(*this, "bounciness", value) || value == bounciness_) return;
  bounciness_ = value;
  NotifyUsers();
}

void PhysicsMaterial2D::AddUser(Collider2D* collider) {
  // A collider is listed once however often it is added, so a single RemoveUser is enough.
  if (std::find(users_.begin(), users_.end(), collider) == users_.end()) users_.push_back(collider);
}

void PhysicsMaterial2D::RemoveUser(Collider2D* collider) { std::erase(users_, collider); }

void PhysicsMaterial2D::NotifyUsers() {
  // ApplyMaterial must not add or remove users of this material, as that would invalidate the
  // loop's iterators.
  for (Collider2D* c : users_) c->ApplyMaterial();
}

}  // namespace engine

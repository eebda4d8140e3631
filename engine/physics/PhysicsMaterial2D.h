#pragma once
// PhysicsMaterial2D: friction and bounciness shared between colliders like any asset
// (std::shared_ptr). Changing a value changes it at once for every collider that uses the
// material, contacts already touching included.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class Collider2D;

class PhysicsMaterial2D final : public Object {
 public:
  static constexpr const char* kTypeName = "PhysicsMaterial2D";
  static void Reflect(TypeBuilder<PhysicsMaterial2D>& t);

  PhysicsMaterial2D();
  explicit PhysicsMaterial2D(std::string name, float friction = 0.4f, float bounciness = 0.0f);
  ~PhysicsMaterial2D() override;

  /// Coulomb friction coefficient, >= 0; a pair of colliders uses sqrt(f1 * f2). Default 0.4.
  float friction() const { return friction_; }
  void SetFriction(float value);
  /// Restitution, >= 0 (1 is a perfect bounce); a pair uses the larger of the two. Default 0.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float value);

 private:
  friend class Collider2D;
  void AddUser(Collider2D* collider);
  void RemoveUser(Collider2D* collider);
  void NotifyUsers();

  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  std::vector<Collider2D*> users_;  // colliders holding this material; they unregister themselves
};

}  // namespace engine

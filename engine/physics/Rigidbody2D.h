#pragma once
// Rigidbody2D: a Box2D body for its object. Colliders on the object and below it (down to the
// next Rigidbody2D) give it its shapes. After each step the object's transform follows a
// dynamic or kinematic body; moving the object (or setting `position`) moves the body.
//
// Units: positions in units, angles in degrees (counter-clockwise), velocities in units/s and
// degrees/s, forces in N, impulses in N*s, torques in N*m. Values set while the component is
// disabled are kept and applied when its body is created.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

class b2Body;

namespace engine {

class Collider2D;
class Joint2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::pair<RigidbodyType2D, const char*> names[] = {{RigidbodyType2D::Dynamic, "Dynamic"},
                                                                      {RigidbodyType2D::Kinematic, "Kinematic"},
                                                                      {RigidbodyType2D::Static, "Static"}};
};
template <>
struct EnumNames<RigidbodySleepMode2D> {
  static constexpr std::pair<RigidbodySleepMode2D, const char*> names[] = {
      {RigidbodySleepMode2D::NeverSleep, "NeverSleep"},
      {RigidbodySleepMode2D::StartAwake, "StartAwake"},
      {RigidbodySleepMode2D::StartAsleep, "StartAsleep"}};
};
template <>
struct EnumNames<CollisionDetectionMode2D> {
  static constexpr std::pair<CollisionDetectionMode2D, const char*> names[] = {
      {CollisionDetectionMode2D::Discrete, "Discrete"}, {CollisionDetectionMode2D::Continuous, "Continuous"}};
};

class Rigidbody2D final : public Component {
 public:
  WOBBLE_COMPONENT(Rigidbody2D)
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool value) { SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  /// kg; > 0. Rotational inertia follows the colliders' shape, scaled to this mass.
  float mass() const;
  void SetMass(float value);
  /// When set, the mass comes from the colliders' area times their density instead.
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool value);
  /// Rotational inertia about the centre of mass, kg*unit^2.
  float inertia() const;
  /// Centre of mass in the body's local frame, and in the world.
  Vector2 centerOfMass() const;
  Vector2 worldCenterOfMass() const;

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  /// Linear drag: velocity shrinks by 1 / (1 + dt * drag) each step.
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);

  Vector2 velocity() const;
  void SetVelocity(Vector2 value);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// World position of the body's origin (its object's position).
  Vector2 position() const;
  /// Moves the body and its object at once (a teleport: velocities are kept).
  void SetPosition(Vector2 value);
  /// Body angle in degrees, counter-clockwise, not wrapped.
  float rotation() const;
  void SetRotation(float degrees);

  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void SetSleepMode(RigidbodySleepMode2D mode);
  /// Continuous detection keeps the body from tunnelling through others, dynamic ones included.
  CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  /// Off takes the body, its colliders and its joints out of the simulation (they keep their
  /// state and come back when it is switched on).
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// N*m (or N*m*s as an impulse), counter-clockwise.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Velocity of a world point fixed to the body.
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  /// The world of the body's scene while the component is enabled; null otherwise.
  PhysicsWorld2D* world() const { return world_; }
  /// Colliders whose shapes this body holds.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnSceneChanged(Scene* previous) override;

 private:
  friend class PhysicsWorld2D;
  friend class Collider2D;
  friend class ContactDispatcher;
  friend class Joint2D;

  bool CheckFinite(float value, const char* what) const;
  bool CheckFinite(Vector2 value, const char* what) const;
  void ReportError(std::string_view what) const;
  void EnterWorld();
  void LeaveWorld();
  void CreateBody();
  void DestroyBody();
  void AttachCollider(Collider2D* collider);
  void DetachCollider(Collider2D* collider);
  /// Shapes or mass settings changed: recompute mass and retune the springs on this body.
  void OnShapesChanged();
  void RetuneJoints();
  /// Before a step: follow the object if something else moved it.
  void SyncFromTransform();
  /// After a step: move the object to the body.
  void SyncToTransform();
  void RecordPreStep();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
  bool simulated_ = true;
  Vector2 velocity_;           // kept while there is no Box2D body
  float angularVelocity_ = 0;  // degrees/s, likewise

  PhysicsWorld2D* world_ = nullptr;
  int registryIndex_ = -1;
  b2Body* b2body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  uint64_t syncedVersion_ = 0;   // transform version the body and object last agreed on
  uint64_t writtenVersion_ = 0;  // transform version after the body last moved its object
  Vector2 preStepVelocity_;      // velocities the last step started with (approach speeds)
  float preStepAngular_ = 0;
};

}  // namespace engine

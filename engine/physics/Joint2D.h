#pragma once
// Joint2D: the base of the 2D joints. A joint links the Rigidbody2D on its own object to its
// connected body, or to a fixed point of the world when it has none. Anchors are points in
// each body's local frame (the connected anchor is a world point when there is no connected
// body). The Box2D joint is (re)built before the world's next step or query, once both bodies
// exist; anchors and settings change in place while it lives.
//
// A joint whose own body is missing, or whose connected body was destroyed or lives in another
// world, reports it once naming its object and is left out.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

class Joint2D : public Component {
 public:
  WOBBLE_COMPONENT(Joint2D)
  Joint2D();
  ~Joint2D() override;

  /// Null links the joint to the world.
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  /// Whether the two linked bodies still collide with each other (default false).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

  /// Anchor on the own body, in its local frame.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 value);
  /// Anchor on the connected body, in its local frame (world space without a connected body).
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 value);
  /// When set, the connected anchor is computed, whenever the joint is built, as the point of
  /// the connected body that lies under `anchor` at that moment.
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool value);

  /// The body on the joint's own object.
  Rigidbody2D* attachedRigidbody() const;
  PhysicsWorld2D* world() const { return world_; }
  /// True while the Box2D joint exists (both bodies present, nothing wrong).
  bool isBuilt() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnSceneChanged(Scene* previous) override;

  // Reflection access to the connected body as a reference.
  Ref<Rigidbody2D> connectedBodyRef() const { return connectedBody_; }
  void SetConnectedBodyRef(const Ref<Rigidbody2D>& body) { SetConnectedBody(body.get()); }

 protected:
  /// Creates the Box2D joint between `own` and `other` (the connected body, or the world's
  /// fixed body) with the current settings.
  virtual b2Joint* CreateJoint(b2World& world, b2Body* own, b2Body* other) = 0;
  /// Called at build time, before CreateJoint, with the anchors settled: auto-configuration.
  virtual void Configure(b2Body* own, b2Body* other) {}
  /// Masses of the linked bodies changed (or the joint was just built).
  virtual void Retune() {}
  /// Anchors changed while the joint lives: move them in the Box2D joint.
  virtual void ApplyAnchors() = 0;
  /// Rebuilds the Box2D joint before the world's next step or query.
  void MarkDirty();
  void ReportError(std::string_view what) const;
  bool CheckFinite(float value, const char* what) const;

  b2Joint* joint_ = nullptr;

  // Box2D 2.4 joints take anchors only at creation; these move them in place.
  static void SetDistanceAnchors(b2Joint* joint, Vector2 onA, Vector2 onB);
  static void SetRevoluteAnchors(b2Joint* joint, Vector2 onA, Vector2 onB);
  /// Sets a distance joint's rest length and limits, touching only what changed (a change
  /// resets Box2D's warm-started impulse of that limit). A negative minimum means no lower
  /// limit at all.
  static void SetDistanceLimits(b2Joint* joint, float length, float minLength, float maxLength);

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  void Build();
  void ReleaseJoint();
  void EnterWorld();
  void LeaveWorld();

  Ref<Rigidbody2D> connectedBody_;
  bool connectedAssigned_ = false;  // a body was given, so its loss is an error, not "the world"
  bool enableCollision_ = false;
  Vector2 anchor_;
  Vector2 connectedAnchor_;

 protected:
  bool autoConfigureConnectedAnchor_ = true;

 private:
  PhysicsWorld2D* world_ = nullptr;
  int registryIndex_ = -1;
  bool dirty_ = false;
};

}  // namespace engine

#pragma once
// Collider2D: the base of every 2D collider. A collider's shapes go to the nearest enabled
// Rigidbody2D on its object or up its parents; without one the collider is static, with a
// static Box2D body of its own that follows the object when it moves. Shapes are built (and
// rebuilt after a change) before the world's next step or query; scale is baked into them.
//
// A collider whose shape is invalid (a zero radius, a crossing outline, ...) reports what is
// wrong once, naming its object, and is left out of the world until its shape changes.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsMaterial2D;
class PhysicsWorld2D;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  WOBBLE_COMPONENT(Collider2D)
  Collider2D();
  ~Collider2D() override;

  /// A trigger reports overlaps (OnTrigger*) and pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  /// Shape offset in the object's local space, units.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 value);
  /// Mass per area (kg/unit^2), used when the body computes its mass from its colliders.
  float density() const { return density_; }
  void SetDensity(float value);

  /// The shared material, or null (then friction 0.4 and bounciness 0).
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  /// The body the shapes belong to; null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  /// The world of the collider's scene while the collider is enabled; null otherwise.
  PhysicsWorld2D* world() const { return world_; }
  /// Box2D shapes in the world now (a decomposed polygon has several); 0 when left out.
  int shapeCount() const;
  /// World-space bounding box of the shapes (a point at the object while there are none).
  Rect bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  /// True while this collider and `other` touch (or overlap, for triggers).
  bool IsTouching(const Collider2D* other) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnSceneChanged(Scene* previous) override;

 protected:
  /// Adds the shapes through AddShape/AddPolygon. `toBody` maps the collider's local space to
  /// the frame of the Box2D body the shapes go to (scale included); the offset is not applied
  /// yet. Returns false, after ReportError, when the shape is invalid.
  virtual bool BuildShapes(const Affine2D& toBody) = 0;
  b2Fixture* AddShape(const b2Shape& shape);
  /// A convex polygon in body space; null when it is too small or thin for Box2D to hold.
  b2Fixture* AddPolygon(const Vector2* points, int count, float radius);
  /// Removes one shape added by AddShape/AddPolygon.
  void RemoveShape(b2Fixture* fixture);
  /// Rebuilds the shapes before the world's next step or query.
  void MarkShapesDirty();
  /// Like MarkShapesDirty, but only some of the shapes changed and the collider can replace just
  /// those (RebuildChangedShapes): the body, its frame and the other shapes stay as they are.
  void MarkSomeShapesDirty();
  /// Replaces the shapes that changed since the last build, on the body and frame they were
  /// built for; false (having changed nothing) when only a whole rebuild will do.
  virtual bool RebuildChangedShapes(const Affine2D& toBody);
  const Affine2D& builtFrame() const { return toBody_; }
  /// Logs `what` once for this collider, naming the collider type and its object's path.
  void ReportError(std::string_view what) const;
  /// The largest axis scale of a map (how a circle's radius grows).
  static float MaxScale(const Affine2D& m);

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  friend class PhysicsMaterial2D;
  friend class Physics2D;
  friend class ContactDispatcher;
  friend class LayerContactFilter;

  Rigidbody2D* FindBody() const;
  void Rebuild();
  /// Removes every shape (and the own static body); `updateMass` tells the body to recompute.
  void DestroyShapes(bool updateMass);
  /// Follows a moved object: moves the static body, or rebuilds when the shape's placement on
  /// its body changed. Called by the world before each step and query.
  void SyncPose();
  void SyncLayer();
  /// Has Box2D judge the collider's pairs again (layers or ignored pairs changed).
  void Refilter();
  void ApplyMaterial();
  void EnterWorld();
  void LeaveWorld(bool notify);
  bool Ignores(const Collider2D* other) const;
  void SetIgnored(Collider2D* other, bool ignore);

  bool isTrigger_ = false;
  Vector2 offset_;
  float density_ = 1.0f;
  std::shared_ptr<PhysicsMaterial2D> material_;

  PhysicsWorld2D* world_ = nullptr;
  int registryIndex_ = -1;
  bool dirty_ = false;
  bool someShapesDirty_ = false;  // the pending rebuild may be RebuildChangedShapes
  Rigidbody2D* body_ = nullptr;  // attached body while shapes exist, else null
  b2Body* b2body_ = nullptr;     // the Box2D body holding the shapes
  b2Body* ownStatic_ = nullptr;  // our own static body when there is no Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  Affine2D toBody_;             // collider local -> Box2D body frame, as built
  uint64_t syncedVersion_ = 0;  // transform version the shapes were placed for
  int layer_ = 0;               // object layer the contacts were filtered with
  std::vector<Ref<Collider2D>> ignored_;
};

}  // namespace engine

#pragma once
// PhysicsWorld2D: a scene's Box2D world. Every scene with physics components owns one, made on
// first use (Of); worlds never interact. The frame loop steps a scene's world every physics
// tick when the scene's autoSimulation is set; otherwise only Scene::Simulate steps it.
//
// The Box2D world is a cache of the components: bodies are made when a Rigidbody2D is enabled,
// shapes and joints are (re)built just before the next step or query, and objects that were
// moved are followed there too. A step:
//   1. brings Box2D up to date (Flush) and notes each body's velocity (approach speeds),
//   2. runs Box2D's step (8 velocity and 3 position iterations),
//   3. moves the objects of awake dynamic and kinematic bodies to their bodies,
//   4. delivers the contacts (ContactDispatcher).
// Box2D is locked only inside its own step, and no engine or game code runs there: the world
// sets no contact listener, and its contact filter reads only layers and ignored pairs. Contact
// callbacks come after the step, so whatever they change is applied at once. Should a change
// still reach a locked world, it is queued and applied right after Box2D's step.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class ContactDispatcher;
class GameObject;
class Joint2D;
class LayerContactFilter;
class Rigidbody2D;

class PhysicsWorld2D final : public ScenePhysics {
 public:
  /// The world of `scene`, made on first use; null for no scene or a template scene.
  static PhysicsWorld2D* Of(Scene* scene);
  /// The world of `scene` if it has one.
  static PhysicsWorld2D* Find(const Scene* scene);

  explicit PhysicsWorld2D(Scene* scene);
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  /// One step of `dt` seconds (> 0), then the contact callbacks.
  void Step(float dt) override;
  /// Builds pending shapes and joints and follows moved objects; steps and queries call it.
  void Flush();

  Scene* scene() const { return scene_; }
  Vector2 gravity() const;
  void SetGravity(Vector2 value);

  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                       int layerMask = Physics2D::DefaultRaycastLayers);
  std::vector<Collider2D*> OverlapCollider(Collider2D* collider, int layerMask = Physics2D::AllLayers,
                                           bool includeTriggers = true);

  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int jointCount() const { return static_cast<int>(joints_.size()); }
  /// Collider pairs touching after the last step.
  int touchingPairCount() const;
  /// Length of the last step, seconds (0 before the first).
  float lastStepTime() const { return lastStep_; }
  /// True inside Box2D's step.
  bool locked() const;
  /// The Box2D world, for benchmarks and diagnostics; changing it directly bypasses the
  /// components.
  b2World* b2() const { return world_.get(); }

  /// Inside Box2D's step, queues `fn` (run right after the step if `owner` still exists) and
  /// returns true; otherwise returns false and the caller goes on.
  template <class F>
  bool DeferWhileLocked(Object* owner, F&& fn) {
    if (!locked()) return false;
    Defer(owner, std::function<void()>(std::forward<F>(fn)));
    return true;
  }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend class Joint2D;
  friend class Physics2D;
  friend class ContactDispatcher;

  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);
  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider, bool notify);
  void AddJoint(Joint2D* joint);
  void RemoveJoint(Joint2D* joint);
  void MarkDirty(Collider2D* collider);
  void MarkDirty(Joint2D* joint);
  b2Body* CreateStaticBody(Vector2 position, float angleRadians);
  void DestroyStaticBody(b2Body* body);
  b2Body* ground() const { return ground_; }
  bool AreTouching(const Collider2D* a, const Collider2D* b) const;
  /// Whether `object` has a component besides its Transform and this world's physics
  /// components, i.e. something that may want contact callbacks.
  bool HasListeners(const GameObject* object) const;
  void CountPhysicsComponent(const GameObject* object, int delta);
  void Defer(Object* owner, std::function<void()> fn);
  void RunDeferred();
  /// Distance from `origin` beyond which no shape lies (a ray of unlimited length stops there).
  float Reach(Vector2 origin) const;

  template <class T>
  static void Unlist(std::vector<T*>& list, T* item);

  Scene* scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<LayerContactFilter> filter_;
  std::unique_ptr<ContactDispatcher> contacts_;
  b2Body* ground_ = nullptr;  // fixed body that joints without a connected body attach to
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  std::vector<Collider2D*> dirtyColliders_;
  std::vector<Joint2D*> dirtyJoints_;
  struct Deferred {
    Ref<Object> owner;
    std::function<void()> fn;
  };
  std::vector<Deferred> deferred_;
  std::vector<uint16_t> physicsComponents_;  // enabled physics components per object slot
  uint64_t matrixVersion_ = 0;
  float lastStep_ = 0;
  bool stepping_ = false;
};

}  // namespace engine

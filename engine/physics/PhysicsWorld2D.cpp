/*
 * Mirrors a scene's bodies, colliders and joints into a Box2D world, advances that world and
 * answers ray and overlap queries on it. Adding a collider or joint, or marking one dirty, only
 * queues it; Flush does the building, and Step, Raycast and OverlapCollider call it before they
 * read shapes. The lists hold raw pointers, and each listed component stores its own index and
 * world, so both sides have to change together. Changes queued while Box2D is locked run right
 * after its step, before poses go back to the objects and contacts are dispatched.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/LayerContactFilter.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using namespace physics_math;

namespace {
// More iterations make stacks and joints stiffer but cost time; the counts stay the same whatever
// dt is.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

PhysicsWorld2D* PhysicsWorld2D::Find(const Scene* scene) {
  // The cast gives null both for no world and for a world of another kind; Of tells the two apart
  // by looking at scene->physics() again.
  return scene ? dynamic_cast<PhysicsWorld2D*>(scene->physics()) : nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Of(Scene* scene) {
  if (!scene || scene->dormant()) return nullptr;
  if (PhysicsWorld2D* w = Find(scene)) return w;
  if (scene->physics()) {
    Log::ErrorOnce("physics/foreign/" + scene->name, "Scene '" + scene->name + "' has a physics world of another kind");
    return nullptr;
  }
  auto made = std::make_unique<PhysicsWorld2D>(scene);
  PhysicsWorld2D* raw = made.get();
  scene->SetPhysics(std::move(made));
  return raw;
}

PhysicsWorld2D::PhysicsWorld2D(Scene* scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(ToB2(Physics2D::gravity()))),
      filter_(std::make_unique<LayerContactFilter>()),
      contacts_(std::make_unique<ContactDispatcher>(*this)),
      matrixVersion_(Physics2D::matrixVersion()) {
  // No contact listener: contacts are read after the step, and Box2D then skips its per-step
  // PreSolve/PostSolve reports.
  world_->SetContactFilter(filter_.get());
  // A default b2BodyDef describes a static body at the origin without rotation, so points local to
  // the ground equal world points.
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components outliving their world (the scene went first) must not touch Box2D afterwards.
  for (Joint2D* j : joints_) {
    j->joint_ = nullptr;
    j->world_ = nullptr;
    j->registryIndex_ = -1;
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->b2body_ = c->ownStatic_ = nullptr;
    c->body_ = nullptr;
    c->world_ = nullptr;
    c->registryIndex_ = -1;
  }
  for (Rigidbody2D* b : bodies_) {
    b->b2body_ = nullptr;
    b->colliders_.clear();
    b->world_ = nullptr;
    b->registryIndex_ = -1;
  }
  world_->SetContactFilter(nullptr);
  // Frees all remaining bodies, fixtures and joints at once, which is why the loops above only
  // clear pointers. Left to member destruction, which runs in reverse order of declaration,
  // contacts_ and filter_ would go before the world.
  world_.reset();
}

// Removes in constant time by moving the last item into the gap, so list order is not kept.
// Removing A from [A, B, C] gives [C, B], with C's index changed from 2 to 0. An item that is not
// at its stored index is left alone.
template <class T>
void PhysicsWorld2D::Unlist(std::vector<T*>& list, T* item) {
  const int i = item->registryIndex_;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
  list[static_cast<size_t>(i)] = list.back();
  list[static_cast<size_t>(i)]->registryIndex_ = i;
  list.pop_back();
  // Has to come last: when the item is itself the last one, the line that renumbers the moved item
  // has just written i back into it.
  item->registryIndex_ = -1;
}

Vector2 PhysicsWorld2D::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld2D::SetGravity(Vector2 value) {
  if (!IsFinite(value)) {
    Log::Error("PhysicsWorld2D of '" + scene_->name + "': gravity is not a finite number; ignored");
    return;
  }
  world_->SetGravity(ToB2(value));
  // Box2D does not move sleeping bodies, so a resting body would ignore the new gravity until
  // something else woke it.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld2D::locked() const { return world_->IsLocked(); }

int PhysicsWorld2D::touchingPairCount() const { return contacts_->pairCount(); }

bool PhysicsWorld2D::AreTouching(const Collider2D* a, const Collider2D* b) const {
  return contacts_->AreTouching(a, b);
}

// With a Transform, a body and a collider the test is 3 > 2 + 1, so false; one script more makes
// it 4 > 3. A slot never counted here has 0 physics components.
bool PhysicsWorld2D::HasListeners(const GameObject* object) const {
  const uint32_t slot = object->slot();
  const size_t ours = slot < physicsComponents_.size() ? physicsComponents_[slot] : 0;
  return object->components().size() > ours + 1;  // + 1: the Transform
}

void PhysicsWorld2D::CountPhysicsComponent(const GameObject* object, int delta) {
  const uint32_t slot = object->slot();
  if (slot >= physicsComponents_.size()) physicsComponents_.resize(slot + 1, 0);
  // The count is unsigned, so each -1 needs an earlier +1 for the same slot; 0 - 1 would wrap to
  // 65535.
  physicsComponents_[slot] = static_cast<uint16_t>(physicsComponents_[slot] + delta);
}

// ---- registry ----

void PhysicsWorld2D::AddBody(Rigidbody2D* body) {
  body->world_ = this;
  body->registryIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(body);
  CountPhysicsComponent(body->gameObject(), +1);
  // Unlike shapes and joints, the Box2D body is made at once and not at the next Flush.
  body->CreateBody();
  // Joints waiting for a body may be able to build now.
  for (Joint2D* j : joints_)
    if (!j->joint_) MarkDirty(j);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* body) {
  body->DestroyBody();
  CountPhysicsComponent(body->gameObject(), -1);
  Unlist(bodies_, body);
  body->world_ = nullptr;
}

void PhysicsWorld2D::AddCollider(Collider2D* collider) {
  collider->world_ = this;
  collider->registryIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(collider);
  CountPhysicsComponent(collider->gameObject(), +1);
  MarkDirty(collider);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* collider, bool notify) {
  // Exit callbacks can destroy the collider, so this reference is what tells whether the pointer
  // may still be used. Without notify the removal goes on whatever the reference says.
  Ref<Collider2D> alive(collider);
  contacts_->RemoveCollider(collider, notify);
  if (notify && !alive) return;  // destroyed inside an exit callback; its destructor finished
  collider->DestroyShapes(true);
  std::erase(dirtyColliders_, collider);
  collider->dirty_ = false;
  CountPhysicsComponent(collider->gameObject(), -1);
  Unlist(colliders_, collider);
  collider->world_ = nullptr;
}

void PhysicsWorld2D::AddJoint(Joint2D* joint) {
  joint->world_ = this;
  joint->registryIndex_ = static_cast<int>(joints_.size());
  joints_.push_back(joint);
  CountPhysicsComponent(joint->gameObject(), +1);
  MarkDirty(joint);
}

void PhysicsWorld2D::RemoveJoint(Joint2D* joint) {
  if (joint->joint_) world_->DestroyJoint(joint->joint_);
  joint->joint_ = nullptr;
  std::erase(dirtyJoints_, joint);
  joint->dirty_ = false;
  CountPhysicsComponent(joint->gameObject(), -1);
  Unlist(joints_, joint);
  joint->world_ = nullptr;
}

void PhysicsWorld2D::MarkDirty(Collider2D* collider) {
  collider->someShapesDirty_ = false;  // a whole rebuild, unless the caller narrows it again
  // The flag keeps a collider in the queue only once. The reset above comes before this check so
  // that a whole rebuild also overrides a partial one already queued.
  if (collider->dirty_) return;
  collider->dirty_ = true;
  dirtyColliders_.push_back(collider);
}

void PhysicsWorld2D::MarkDirty(Joint2D* joint) {
  if (joint->dirty_) return;
  joint->dirty_ = true;
  dirtyJoints_.push_back(joint);
}

b2Body* PhysicsWorld2D::CreateStaticBody(Vector2 position, float angleRadians) {
  b2BodyDef def;
  def.position = ToB2(position);
  def.angle = angleRadians;
  return world_->CreateBody(&def);
}

void PhysicsWorld2D::DestroyStaticBody(b2Body* body) { world_->DestroyBody(body); }

void PhysicsWorld2D::Defer(Object* owner, std::function<void()> fn) {
  Log::WarningOnce("physics/locked",
                   "A physics change reached a Box2D world during its step; it is applied after the step");
  deferred_.push_back({Ref<Object>(owner), std::move(fn)});
}

void PhysicsWorld2D::RunDeferred() {
  // Each batch is swapped out before it runs, so a function that queues another change does not
  // disturb the loop over due; the outer loop then picks that change up.
  while (!deferred_.empty()) {
    std::vector<Deferred> due;
    due.swap(deferred_);
    for (auto& d : due)
      if (d.owner) d.fn();
  }
}

// ---- stepping ----

void PhysicsWorld2D::Flush() {
  if (locked()) return;
  // Comparing versions limits refiltering every collider to the first Flush after the layer matrix
  // changed.
  if (matrixVersion_ != Physics2D::matrixVersion()) {
    matrixVersion_ = Physics2D::matrixVersion();
    for (Collider2D* c : colliders_) c->Refilter();
  }
  for (Rigidbody2D* b : bodies_) b->SyncFromTransform();
  for (Collider2D* c : colliders_) {
    c->SyncLayer();
    c->SyncPose();
  }
  // Building can mark more work (a body's mass retunes springs); loop until settled.
  while (!dirtyColliders_.empty() || !dirtyJoints_.empty()) {
    // Taking the list leaves an empty member for work marked during the rebuilds, which the next
    // pass handles. Colliders go before joints, and entries no longer dirty or no longer in this
    // world are skipped.
    std::vector<Collider2D*> colliders;
    colliders.swap(dirtyColliders_);
    for (Collider2D* c : colliders)
      if (c->dirty_ && c->world_ == this) c->Rebuild();
    std::vector<Joint2D*> joints;
    joints.swap(dirtyJoints_);
    for (Joint2D* j : joints)
      if (j->dirty_ && j->world_ == this) j->Build();
  }
}

void PhysicsWorld2D::Step(float dt) {
  if (!IsFinite(dt) || dt <= 0) {
    Log::ErrorOnce("physics/step/" + scene_->name, "PhysicsWorld2D of '" + scene_->name +
                                                       "': a step needs a time > 0 (got " + std::to_string(dt) + ")");
    return;
  }
  if (stepping_) {
    Log::ErrorOnce("physics/reentrant/" + scene_->name,
                   "PhysicsWorld2D of '" + scene_->name + "' was stepped from its own contact callbacks; ignored");
    return;
  }
  // Stays set until Dispatch has returned, so a contact callback that calls Step is refused above.
  stepping_ = true;
  Flush();
  for (Rigidbody2D* b : bodies_) b->RecordPreStep();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  lastStep_ = dt;
  // Runs before the poses are copied back, so objects and contacts already reflect the queued
  // changes.
  RunDeferred();
  // Indexing with the size read again each time stays in bounds even if bodies_ changes during the
  // loop, where iterators could dangle.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncToTransform();
  contacts_->Collect(*world_);
  contacts_->Dispatch();
  stepping_ = false;
}

// ---- queries ----

float PhysicsWorld2D::Reach(Vector2 origin) const {
  float reach = 0;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, b->GetTransform(), child);
        // Measures to the farthest corner of the box. From origin (0, 0), a box from (2, -1) to
        // (4, 3) gives dx 4 and dy 3, so 5.
        const float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
        const float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
        reach = std::max(reach, std::sqrt(dx * dx + dy * dy));
      }
  }
  // The margin puts the end of the ray past the last shape and keeps the result above zero in an
  // empty world.
  return reach + 1.0f;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(distance)) {
    Log::ErrorOnce("physics/raycast/nan", "Physics2D.Raycast: origin, direction or distance is not a number; no hit");
    return hit;
  }
  const float length = direction.magnitude();
  // A direction this short cannot be normalized. Distance 0 is let through, since the origin may
  // still lie inside a collider.
  if (length < 1e-12f || distance < 0) return hit;
  const Vector2 dir = direction / length;
  Flush();
  const bool triggers = Physics2D::queriesHitTriggers();
  const uint32_t mask = static_cast<uint32_t>(layerMask);
  auto accepts = [&](b2Fixture* f) -> Collider2D* {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    // Bit n of the mask admits layer n: mask 5 admits layers 0 and 2. The & 31 keeps the shift
    // below the width of the integer, beyond which it is undefined.
    if (!c || !((mask >> (c->layer_ & 31)) & 1u)) return nullptr;
    if (f->IsSensor() && !triggers) return nullptr;
    return c;
  };

  // Box2D's ray cast ignores shapes that contain its start, so these are looked for separately.
  // The tiny box only finds candidates and TestPoint decides; the first match ends the search.
  if (Physics2D::queriesStartInColliders()) {
    struct Inside final : b2QueryCallback {
      decltype(accepts)& ok;
      b2Vec2 p;
      Collider2D* found = nullptr;
      Inside(decltype(accepts)& a, b2Vec2 q) : ok(a), p(q) {}
      bool ReportFixture(b2Fixture* f) override {
        if (Collider2D* c = ok(f); c && f->TestPoint(p)) found = c;
        return found == nullptr;
      }
    } inside(accepts, ToB2(origin));
    b2AABB box;
    box.lowerBound = ToB2(origin) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(origin) + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&inside, box);
    if (inside.found) {
      hit.collider = inside.found;
      hit.point = origin;
      hit.normal = -dir;
      return hit;
    }
  }

  const float reach = Reach(origin);
  const float cast = std::min(distance, reach);
  struct Closest final : b2RayCastCallback {
    decltype(accepts)& ok;
    Collider2D* collider = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    explicit Closest(decltype(accepts)& a) : ok(a) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider2D* c = ok(f);
      if (!c) return -1;  // look through it
      collider = c;
      point = p;
      normal = n;
      fraction = fr;
      // Returning the fraction shortens the ray to this hit, so later reports can only be nearer
      // and the last one stored is the closest.
      return fr;
    }
  } closest(accepts);
  const b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * cast);
  // Box2D asserts that a ray has some length.
  if (cast > 0) world_->RayCast(&closest, p1, p2);
  if (!closest.collider) return hit;
  hit.collider = closest.collider;
  hit.point = FromB2(closest.point);
  hit.normal = FromB2(closest.normal);
  hit.distance = closest.fraction * cast;
  // The cast may be shorter than the distance asked for. With distance 100 and cast 20, a Box2D
  // fraction of 0.25 gives hit.distance 5 and hit.fraction 0.05; an unlimited ray gets 0.
  hit.fraction = std::isfinite(distance) && distance > 0 ? hit.distance / distance : 0.0f;
  return hit;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCollider(Collider2D* collider, int layerMask, bool includeTriggers) {
  std::vector<Collider2D*> found;
  if (!collider || collider->world_ != this) return found;
  Flush();
  const uint32_t mask = static_cast<uint32_t>(layerMask);
  for (b2Fixture* mine : collider->fixtures_) {
    const b2Transform& xf = mine->GetBody()->GetTransform();
    for (int child = 0; child < mine->GetShape()->GetChildCount(); ++child) {
      struct Candidates final : b2QueryCallback {
        std::vector<b2Fixture*> list;
        bool ReportFixture(b2Fixture* f) override {
          list.push_back(f);
          return true;
        }
      } candidates;
      b2AABB box;
      mine->GetShape()->ComputeAABB(&box, xf, child);
      world_->QueryAABB(&candidates, box);
      // The query compares enlarged bounding boxes, so candidates may not really touch;
      // b2TestOverlap below settles it shape by shape.
      for (b2Fixture* f : candidates.list) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c || c == collider || !((mask >> (c->layer_ & 31)) & 1u)) continue;
        if (f->IsSensor() && !includeTriggers) continue;
        // A collider can own several fixtures; it is listed once, and further exact tests against
        // it are saved.
        if (std::find(found.begin(), found.end(), c) != found.end()) continue;
        for (int other = 0; other < f->GetShape()->GetChildCount(); ++other)
          if (b2TestOverlap(mine->GetShape(), child, f->GetShape(), other, xf, f->GetBody()->GetTransform())) {
            found.push_back(c);
            break;
          }
      }
    }
  }
  return found;
}

}  // namespace engine

/*
 * Keeps a collider's Box2D fixtures in step with its properties, its transform and the body that
 * carries them. Trigger, density and material changes are applied to the existing fixtures, while
 * changes of geometry mark the collider dirty in its world. Rebuild then drops the old shapes,
 * chooses the nearest Rigidbody2D or a static body of its own, and has the subclass add shapes
 * through BuildShapes. SyncPose compares the object's placement with the one the shapes were built
 * for, and asks for a rebuild only when the two no longer match.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using namespace physics_math;

namespace {
constexpr float kDefaultFriction = 0.4f;

// Box2D's polygon welds points closer than half a slop and silently becomes a 1x1 box when
// fewer than three are left; refuse such pieces before they reach it.
bool HoldablePolygon(const b2Vec2* pts, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  b2Vec2 unique[b2_maxPolygonVertices];
  int n = 0;
  // Squared, to compare directly with b2DistanceSquared.
  const float weld2 = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
  for (int i = 0; i < count; ++i) {
    bool same = false;
    for (int j = 0; j < n && !same; ++j) same = b2DistanceSquared(pts[i], unique[j]) < weld2;
    if (!same) unique[n++] = pts[i];
  }
  if (n < 3) return false;
  float area2 = 0;
  // Shoelace sum, with j starting at the last point to close the outline. It gives twice the
  // signed area: a unit square sums to 2 or -2 depending on winding, hence the fabs and the half
  // below.
  for (int i = 0, j = n - 1; i < n; j = i++) area2 += b2Cross(unique[j], unique[i]);
  return std::fabs(area2) * 0.5f > b2_linearSlop * b2_linearSlop;
}
}  // namespace

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
  t.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::SetOffset).Limits(-10000, 10000)
      .Property("density", &Collider2D::density, &Collider2D::SetDensity).Limits(0, 1e6)
      .Property("sharedMaterial", &Collider2D::sharedMaterial, &Collider2D::SetSharedMaterial);
}

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
  // The world and the material were both given this collider's pointer, so it must be withdrawn
  // from each before the object is gone.
  if (world_) LeaveWorld(false);
  if (material_) material_->RemoveUser(this);
}

// ---- properties ----

void Collider2D::SetIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  for (b2Fixture* f : fixtures_) f->SetSensor(value);
}

void Collider2D::SetOffset(Vector2 value) {
  if (!IsFinite(value)) {
    ReportError("offset is not a finite number");
    return;
  }
  if (value.x == offset_.x && value.y == offset_.y) return;
  offset_ = value;
  MarkShapesDirty();
}

void Collider2D::SetDensity(float value) {
  if (!IsFinite(value) || value < 0) {
    ReportError("density must be a finite number >= 0 (got " + std::to_string(value) + ")");
    return;
  }
  if (value == density_) return;
  density_ = value;
  for (b2Fixture* f : fixtures_) f->SetDensity(value);
  // Box2D does not recompute a body's mass when a fixture's density changes, so the body has to be
  // told.
  if (body_) body_->OnShapesChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  if (material == material_) return;
  // The old material must be left before the assignment, which may release the last reference to
  // it.
  if (material_) material_->RemoveUser(this);
  material_ = std::move(material);
  if (material_) material_->AddUser(this);
  ApplyMaterial();
}

float Collider2D::friction() const { return material_ ? material_->friction() : kDefaultFriction; }
float Collider2D::bounciness() const { return material_ ? material_->bounciness() : 0.0f; }

void Collider2D::ApplyMaterial() {
  // Besides saving work, this guards the contact loop below: b2body_ is set whenever there are
  // fixtures, but may be null without them.
  if (fixtures_.empty()) return;
  const float f = friction(), r = bounciness();
  for (b2Fixture* fx : fixtures_) {
    fx->SetFriction(f);
    fx->SetRestitution(r);
  }
  // Box2D mixes the pair's friction when a contact begins; touching contacts need a refresh.
  for (b2ContactEdge* e = b2body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    auto mine = [this](b2Fixture* fx) { return fx->GetUserData().pointer == reinterpret_cast<uintptr_t>(this); };
    // The body's contact list also holds contacts of other colliders on the same body, so only
    // pairs that include this collider are refreshed.
    if (mine(c->GetFixtureA()) || mine(c->GetFixtureB())) {
      c->ResetFriction();
      c->ResetRestitution();
    }
  }
}

// ---- queries ----

Rigidbody2D* Collider2D::FindBody() const {
  // Starts at the collider's own object. A body that is disabled or in another world is passed
  // over and the search goes on upwards; with no world of its own, the collider finds none.
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>();
        rb && rb->world_ && rb->world_ == world_ && rb->isActiveAndEnabled())
      return rb;
  return nullptr;
}

// body_ is set only while shapes exist, so a collider that is not built yet or was left out
// searches the parents instead.
Rigidbody2D* Collider2D::attachedRigidbody() const { return body_ ? body_ : FindBody(); }

int Collider2D::shapeCount() const {
  if (world_) world_->Flush();
  return static_cast<int>(fixtures_.size());
}

Rect Collider2D::bounds() const {
  if (world_) world_->Flush();
  if (fixtures_.empty()) {
    Vector3 p = transform()->position();
    return {p.x, p.y, 0, 0};
  }
  // An inside-out box, so the first shape's limits replace all four values.
  float lx = INFINITY, ly = INFINITY, ux = -INFINITY, uy = -INFINITY;
  for (b2Fixture* f : fixtures_)
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, b2body_->GetTransform(), child);
      lx = std::min(lx, a.lowerBound.x);
      ly = std::min(ly, a.lowerBound.y);
      ux = std::max(ux, a.upperBound.x);
      uy = std::max(uy, a.upperBound.y);
    }
  // The Rect takes a corner and a size: limits (1, 2) and (4, 6) give {1, 2, 3, 4}.
  return {lx, ly, ux - lx, uy - ly};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!IsFinite(worldPoint)) return false;
  if (world_) world_->Flush();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  return world_ && other && other->world_ == world_ && world_->AreTouching(this, other);
}

// ---- lifecycle ----

void Collider2D::OnEnable() { EnterWorld(); }

void Collider2D::OnDisable() { LeaveWorld(true); }

void Collider2D::OnSceneChanged(Scene* previous) {
  // A disabled collider has nothing to move; OnEnable looks up the scene's world later.
  if (!world_) return;
  PhysicsWorld2D* target = PhysicsWorld2D::Of(gameObject()->scene());
  if (target == world_) return;
  LeaveWorld(true);
  EnterWorld();
}

void Collider2D::EnterWorld() {
  PhysicsWorld2D* w = PhysicsWorld2D::Of(gameObject()->scene());
  if (!w) return;
  w->AddCollider(this);
}

void Collider2D::LeaveWorld(bool notify) {
  if (!world_) return;
  world_->RemoveCollider(this, notify);
}

// ---- shapes ----

void Collider2D::MarkShapesDirty() {
  if (world_) world_->MarkDirty(this);
}

void Collider2D::MarkSomeShapesDirty() {
  if (!world_) return;
  // Any other pending reason (a move, a new body) already asks for the whole rebuild.
  const bool some = b2body_ && (!dirty_ || someShapesDirty_);
  world_->MarkDirty(this);
  // Decided from the flags as they stood before MarkDirty and stored after it. If a whole rebuild
  // was already pending, this stays false, so a partial change cannot downgrade it.
  someShapesDirty_ = some;
}

// The default declines, so Rebuild goes on to the whole rebuild unless a subclass can do better.
bool Collider2D::RebuildChangedShapes(const Affine2D&) { return false; }

void Collider2D::ReportError(std::string_view what) const {
  // Named as content errors are: the file, the object, the component.
  std::string path = gameObject() ? gameObject()->ContentPlace() : std::string("(no object)");
  // The message is part of the key: repeating the same problem is silent, but another problem, or
  // the same one with a different number in its text, is logged again.
  Log::ErrorOnce("physics/" + std::to_string(GetInstanceID()) + "/" + std::string(what),
                 path + ": " + TypeName() + ": " + std::string(what) + "; the collider is left out");
}

float Collider2D::MaxScale(const Affine2D& m) {
  // Lengths ignore sign, so mirroring does not shrink anything: a = -2, d = 3, b = c = 0 gives 3.
  return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

void Collider2D::Rebuild() {
  // Cleared before any of the early returns, so a collider that fails to build is not tried again
  // until something marks it dirty.
  dirty_ = false;
  const bool some = someShapesDirty_;
  someShapesDirty_ = false;
  if (some && b2body_ && RebuildChangedShapes(toBody_)) {
    // If the partial rebuild left no shapes, control falls through to the whole rebuild, which
    // cleans up and reports.
    if (!fixtures_.empty()) {
      if (body_) body_->OnShapesChanged();
      return;
    }
  }
  DestroyShapes(true);
  if (!world_) return;
  Transform* t = transform();
  const Affine2D local = t->localToWorldMatrix();
  Affine2D frame;
  if (Rigidbody2D* rb = FindBody(); rb && rb->b2body_) {
    body_ = rb;
    b2body_ = rb->b2body_;
    frame = FromB2(b2body_->GetTransform());
  } else {
    Vector3 p = t->position();
    float angle = t->eulerAngles().z * Mathf::Deg2Rad;
    if (!IsFinite(p) || !IsFinite(angle)) {
      ReportError("its object's position is not a finite number");
      return;
    }
    // The static body takes only position and angle. Scale stays in toBody_ and is baked into the
    // shapes.
    ownStatic_ = world_->CreateStaticBody({p.x, p.y}, angle);
    b2body_ = ownStatic_;
    frame = FromB2(ownStatic_->GetTransform());
  }
  // Local space to world, then world to body frame. With the body at (10, 0) and the collider's
  // object at (12, 0), both unrotated and unscaled, the local origin maps to (2, 0).
  toBody_ = frame.Inverse() * local;
  layer_ = gameObject()->layer;
  syncedVersion_ = t->version();
  const bool ok = BuildShapes(toBody_);
  if (!ok || fixtures_.empty()) {
    // A previous body was already told by the DestroyShapes(true) above, and AttachCollider has
    // not run for the new one, so no mass update is requested.
    DestroyShapes(false);
    // When BuildShapes returns false it has already reported the reason, so this covers only
    // success without any fixture.
    if (ok) ReportError("has no shape Box2D can hold (too small)");
    return;
  }
  if (body_) {
    body_->AttachCollider(this);
    body_->OnShapesChanged();
  }
}

void Collider2D::DestroyShapes(bool updateMass) {
  if (!b2body_) return;
  // Remembered because body_ is cleared below. The body is called last, when this collider no
  // longer holds any fixture pointers.
  Rigidbody2D* rb = body_;
  if (ownStatic_) {
    // Destroying a Box2D body destroys its fixtures too, so only a shared body needs them removed
    // one by one.
    world_->DestroyStaticBody(ownStatic_);
  } else {
    for (b2Fixture* f : fixtures_) b2body_->DestroyFixture(f);
  }
  fixtures_.clear();
  ownStatic_ = nullptr;
  b2body_ = nullptr;
  body_ = nullptr;
  if (rb) {
    rb->DetachCollider(this);
    if (updateMass) rb->OnShapesChanged();
  }
}

b2Fixture* Collider2D::AddShape(const b2Shape& shape) {
  b2FixtureDef def;
  // Box2D copies the shape in CreateFixture, so callers may pass a local one.
  def.shape = &shape;
  def.density = density_;
  def.friction = friction();
  def.restitution = bounciness();
  def.isSensor = isTrigger_;
  // The way back from a fixture to its collider, which ApplyMaterial relies on to recognise its
  // own contacts.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(b2body_->CreateFixture(&def));
  return fixtures_.back();
}

b2Fixture* Collider2D::AddPolygon(const Vector2* points, int count, float radius) {
  b2Vec2 pts[b2_maxPolygonVertices];
  // Must come before the copy, as pts has room for only b2_maxPolygonVertices points.
  if (count > b2_maxPolygonVertices) return nullptr;
  for (int i = 0; i < count; ++i) pts[i] = ToB2(points[i]);
  if (!HoldablePolygon(pts, count)) return nullptr;
  b2PolygonShape shape;
  shape.Set(pts, count);
  shape.m_radius = radius;
  return AddShape(shape);
}

void Collider2D::RemoveShape(b2Fixture* fixture) {
  auto it = std::find(fixtures_.begin(), fixtures_.end(), fixture);
  // A fixture that is not this collider's is ignored. The body's mass is not updated here; after a
  // partial rebuild, Rebuild does that once for all the changes.
  if (it == fixtures_.end()) return;
  fixtures_.erase(it);
  b2body_->DestroyFixture(fixture);
}

void Collider2D::SyncPose() {
  if (!b2body_) return;
  Transform* t = transform();
  const uint64_t v = t->version();
  // The cheap exit for objects that have not moved since the last check.
  if (v == syncedVersion_) return;
  syncedVersion_ = v;
  // The body itself moved this object (after a step, or a position set on it): the shapes
  // still sit the same on it.
  if (body_ && body_->gameObject() == gameObject() && v == body_->writtenVersion_) return;
  const Affine2D local = t->localToWorldMatrix();
  Affine2D frame;
  if (ownStatic_) {
    Vector3 p = t->position();
    float angle = t->eulerAngles().z * Mathf::Deg2Rad;
    if (!IsFinite(p) || !IsFinite(angle)) {
      ReportError("its object's position is not a finite number");
      return;
    }
    b2Transform xf(b2Vec2(p.x, p.y), b2Rot(angle));
    frame = FromB2(xf);
    // The shapes still fit if the object only moved or turned, so the static body can simply
    // follow. Going from (0, 0) to (3, 0) keeps the relative map the same; doubling the scale
    // changes it and leads to MarkDirty.
    if (NearlyEqual(frame.Inverse() * local, toBody_)) {
      ownStatic_->SetTransform(xf.p, angle);
      return;
    }
  } else {
    frame = FromB2(b2body_->GetTransform());
    // A child that moved along with its body keeps the same relative placement and needs no
    // rebuild; one that shifted against the body does.
    if (NearlyEqual(frame.Inverse() * local, toBody_)) return;
  }
  world_->MarkDirty(this);
}

void Collider2D::SyncLayer() {
  if (gameObject()->layer == layer_) return;
  // Stored before Refilter, so that layer_ already holds the new layer when pairs are judged
  // again.
  layer_ = gameObject()->layer;
  Refilter();
}

void Collider2D::Refilter() {
  if (fixtures_.empty()) return;
  for (b2Fixture* f : fixtures_) f->Refilter();
  // A resting body would sleep through the change (Box2D refilters without waking).
  b2body_->SetAwake(true);
  for (b2ContactEdge* e = b2body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

bool Collider2D::Ignores(const Collider2D* other) const {
  for (const auto& ref : ignored_)
    if (ref.get() == other) return true;
  return false;
}

void Collider2D::SetIgnored(Collider2D* other, bool ignore) {
  // Drops expired references along with any earlier entry for `other`, so the list holds no
  // duplicates and ignoring the same collider twice is undone by one call.
  std::erase_if(ignored_, [other](const Ref<Collider2D>& r) { return !r || r.get() == other; });
  if (ignore) ignored_.emplace_back(other);
  Refilter();
}

}  // namespace engine

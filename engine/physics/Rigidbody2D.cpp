/*
 * Ties a component's settings to a Box2D body and keeps that body and the object's transform in
 * step. Setters for settings and velocity store a field and, while a body exists, pass the value
 * on; CreateBody builds a body from those fields and DestroyBody saves the velocities back. Around
 * a step, SyncFromTransform carries outside moves into the body, RecordPreStep notes its
 * velocities and SyncToTransform writes the result to the object, with syncedVersion_ showing
 * whether something else moved the object since. Changes Box2D refuses during a step go through
 * DeferWhileLocked. Changes of type, mass or shapes end in OnShapesChanged, which also retunes the
 * joints.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

using namespace physics_math;

namespace {
b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}
}  // namespace

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  t.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
      .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass).Limits(0, 1e6)
      .Property("useAutoMass", &Rigidbody2D::useAutoMass, &Rigidbody2D::SetUseAutoMass)
      .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale).Limits(-1000, 1000)
      .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag).Limits(0, 1e6)
      .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag).Limits(0, 1e6)
      .Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::SetFreezeRotation)
      .Property("sleepMode", &Rigidbody2D::sleepMode, &Rigidbody2D::SetSleepMode)
      .Property("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode, &Rigidbody2D::SetCollisionDetectionMode)
      .Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated)
      .Method("WakeUp", &Rigidbody2D::WakeUp)
      .Method("Sleep", &Rigidbody2D::Sleep);
}

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  if (world_) LeaveWorld();
}

// ---- checks ----

void Rigidbody2D::ReportError(std::string_view what) const {
  std::string path = gameObject() ? gameObject()->ContentPlace() : std::string("(no object)");
  // The key joins instance id and message, so a repeated complaint is logged once per body. A
  // message with a value in it, as from SetMass, counts as new for each value.
  Log::ErrorOnce("physics/" + std::to_string(GetInstanceID()) + "/" + std::string(what),
                 path + ": Rigidbody2D: " + std::string(what));
}

// On false the caller returns before storing anything, so a NaN or infinity reaches neither the
// field nor Box2D, where contacts would spread it.
bool Rigidbody2D::CheckFinite(float value, const char* what) const {
  if (IsFinite(value)) return true;
  ReportError(std::string(what) + " is not a finite number; ignored");
  return false;
}

bool Rigidbody2D::CheckFinite(Vector2 value, const char* what) const {
  if (IsFinite(value)) return true;
  ReportError(std::string(what) + " is not a finite number; ignored");
  return false;
}

// ---- settings ----

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  // Box2D can't change a body's type in the middle of a step. The deferred call starts over from
  // the top, and bodyType() reports the old type until then.
  if (world_ && world_->DeferWhileLocked(this, [this, type] { SetBodyType(type); })) return;
  bodyType_ = type;
  if (!b2body_) return;
  b2body_->SetType(ToB2(type));
  // SetType has just recomputed the mass from the fixtures' densities, so a mass chosen with
  // SetMass must be put back.
  OnShapesChanged();
  if (type != RigidbodyType2D::Static) b2body_->SetAwake(true);
}

float Rigidbody2D::mass() const {
  // Box2D gives kinematic and static bodies a mass of 0, so those report the stored mass_, as does
  // a component without a body.
  if (useAutoMass_ && b2body_ && bodyType_ == RigidbodyType2D::Dynamic) return b2body_->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float value) {
  if (!IsFinite(value) || value <= 0) {
    ReportError("mass must be a finite number > 0 (got " + std::to_string(value) + "); kept " + std::to_string(mass_));
    return;
  }
  if (value == mass_) return;
  mass_ = value;
  // With auto mass on, the number is only stored; it takes effect once SetUseAutoMass(false) calls
  // OnShapesChanged.
  if (!useAutoMass_) OnShapesChanged();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
  if (value == useAutoMass_) return;
  useAutoMass_ = value;
  OnShapesChanged();
}

float Rigidbody2D::inertia() const {
  if (!b2body_) return 0.0f;
  // Box2D reports inertia about the body origin.
  const b2Vec2 c = b2body_->GetLocalCenter();
  // Parallel axis theorem: with mass 2, centre (3, 0) and 20 about the origin, the result is 20 -
  // 2 * 9 = 2.
  return b2body_->GetInertia() - b2body_->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::centerOfMass() const { return b2body_ ? FromB2(b2body_->GetLocalCenter()) : Vector2{}; }

Vector2 Rigidbody2D::worldCenterOfMass() const { return b2body_ ? FromB2(b2body_->GetWorldCenter()) : position(); }

void Rigidbody2D::SetGravityScale(float value) {
  if (!CheckFinite(value, "gravityScale")) return;
  gravityScale_ = value;
  if (b2body_) {
    b2body_->SetGravityScale(value);
    // A sleeping body isn't integrated, so without this it would ignore the new gravity until
    // something else woke it.
    b2body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float value) {
  if (!CheckFinite(value, "drag")) return;
  drag_ = std::max(0.0f, value);
  if (b2body_) b2body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float value) {
  if (!CheckFinite(value, "angularDrag")) return;
  angularDrag_ = std::max(0.0f, value);
  if (b2body_) b2body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
  if (value == freezeRotation_) return;
  if (world_ && world_->DeferWhileLocked(this, [this, value] { SetFreezeRotation(value); })) return;
  freezeRotation_ = value;
  if (!b2body_) return;
  b2body_->SetFixedRotation(value);
  // SetFixedRotation also resets the mass data from the fixtures, which would discard a chosen
  // mass.
  OnShapesChanged();
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
  sleepMode_ = mode;
  // StartAwake and StartAsleep are the same to a live body; they differ only in CreateBody.
  if (b2body_) b2body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  if (b2body_) b2body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSimulated(bool value) {
  if (value == simulated_) return;
  if (world_ && world_->DeferWhileLocked(this, [this, value] { SetSimulated(value); })) return;
  simulated_ = value;
  if (b2body_) b2body_->SetEnabled(value);
}

// ---- motion ----

Vector2 Rigidbody2D::velocity() const { return b2body_ ? FromB2(b2body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 value) {
  if (!CheckFinite(value, "velocity")) return;
  velocity_ = value;
  if (b2body_) b2body_->SetLinearVelocity(ToB2(value));
}

float Rigidbody2D::angularVelocity() const {
  return b2body_ ? b2body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!CheckFinite(degreesPerSecond, "angularVelocity")) return;
  angularVelocity_ = degreesPerSecond;
  if (b2body_) b2body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  // An object moved since the last sync takes its body along at the next step; read it there.
  if (b2body_ && transform()->version() == syncedVersion_) return FromB2(b2body_->GetPosition());
  return transform() ? Vector2(transform()->position()) : Vector2{};
}

void Rigidbody2D::SetPosition(Vector2 value) {
  if (!CheckFinite(value, "position")) return;
  if (world_ && world_->DeferWhileLocked(this, [this, value] { SetPosition(value); })) return;
  SyncFromTransform();  // a rotation just set on the object must not be lost to the body's old one
  Transform* t = transform();
  t->SetPosition({value.x, value.y, t->position().z});
  if (!b2body_) return;
  b2body_->SetTransform(ToB2(value), b2body_->GetAngle());
  b2body_->SetAwake(true);
  // Marks this write as already shared by body and object; otherwise the next SyncFromTransform
  // would take it for an outside move.
  syncedVersion_ = writtenVersion_ = t->version();
}

float Rigidbody2D::rotation() const {
  if (b2body_ && transform()->version() == syncedVersion_) return b2body_->GetAngle() * Mathf::Rad2Deg;
  return transform() ? transform()->eulerAngles().z : 0.0f;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!CheckFinite(degrees, "rotation")) return;
  if (world_ && world_->DeferWhileLocked(this, [this, degrees] { SetRotation(degrees); })) return;
  // Brings a position just set on the object into the body first, because the SetTransform below
  // reuses the body's position.
  SyncFromTransform();
  Transform* t = transform();
  Vector3 e = t->eulerAngles();
  t->SetEulerAngles({e.x, e.y, degrees});
  if (!b2body_) return;
  // The angle isn't wrapped: 720 turns the body to 4 pi radians, and rotation() then gives about
  // 720, not 0.
  b2body_->SetTransform(b2body_->GetPosition(), degrees * Mathf::Deg2Rad);
  b2body_->SetAwake(true);
  syncedVersion_ = writtenVersion_ = t->version();
}

bool Rigidbody2D::IsAwake() const { return b2body_ && b2body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (b2body_) b2body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (b2body_) b2body_->SetAwake(false);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Forces aren't kept for later: without a body the call has no effect, unlike SetVelocity.
  if (!CheckFinite(force, "force") || !b2body_) return;
  // An impulse changes the velocity at once (6 N*s on 2 kg adds 3 units/s); a force adds up until
  // the next step. Box2D ignores both on bodies that aren't dynamic.
  if (mode == ForceMode2D::Impulse) b2body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else b2body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!CheckFinite(force, "force") || !CheckFinite(worldPoint, "force position") || !b2body_) return;
  if (mode == ForceMode2D::Impulse) b2body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else b2body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!CheckFinite(torque, "torque") || !b2body_) return;
  if (mode == ForceMode2D::Impulse) b2body_->ApplyAngularImpulse(torque, true);
  else b2body_->ApplyTorque(torque, true);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  if (!b2body_ || !IsFinite(worldPoint)) return velocity();
  // Linear velocity plus spin times the offset from the centre of mass: at 90 degrees/s (1.57
  // rad/s), a point 2 units to the right gains about 3.14 upwards.
  return FromB2(b2body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

// ---- lifecycle ----

void Rigidbody2D::OnEnable() { EnterWorld(); }

void Rigidbody2D::OnDisable() { LeaveWorld(); }

void Rigidbody2D::OnSceneChanged(Scene* previous) {
  if (!world_) return;
  if (PhysicsWorld2D::Of(gameObject()->scene()) == world_) return;
  LeaveWorld();
  EnterWorld();
}

void Rigidbody2D::EnterWorld() {
  PhysicsWorld2D* w = PhysicsWorld2D::Of(gameObject()->scene());
  if (w) w->AddBody(this);
}

void Rigidbody2D::LeaveWorld() {
  if (world_) world_->RemoveBody(this);
}

// Needs world_ set and the Box2D world unlocked, since Box2D creates no body during a step.
void Rigidbody2D::CreateBody() {
  Transform* t = transform();
  Vector3 p = t->position();
  float angle = t->eulerAngles().z * Mathf::Deg2Rad;
  if (!IsFinite(p) || !IsFinite(angle)) {
    ReportError("its object's position is not a finite number; the body is placed at the origin");
    // Only the body goes to the origin; the object keeps its transform. The version recorded below
    // means no second try until the object moves again.
    p = {};
    angle = 0;
  }
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = angle;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.allowSleep = sleepMode_ != RigidbodySleepMode2D::NeverSleep;
  def.awake = sleepMode_ != RigidbodySleepMode2D::StartAsleep;
  def.fixedRotation = freezeRotation_;
  def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  b2body_ = world_->b2()->CreateBody(&def);
  syncedVersion_ = t->version();
  OnShapesChanged();
  // Colliders here and below may belong to this body now.
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true))
    if (c->world_ == world_) world_->MarkDirty(c);
}

void Rigidbody2D::DestroyBody() {
  if (!b2body_) return;
  // Saved so that the next CreateBody, for instance in another world, continues with the same
  // motion.
  velocity_ = FromB2(b2body_->GetLinearVelocity());
  angularVelocity_ = b2body_->GetAngularVelocity() * Mathf::Rad2Deg;
  // A copy, since DetachCollider erases from colliders_ and would break a loop over the member
  // itself.
  std::vector<Collider2D*> attached = colliders_;
  for (Collider2D* c : attached) {
    c->DestroyShapes(false);
    world_->MarkDirty(c);  // they move to the next body up, or become static
  }
  // Gathered first: Box2D frees a joint's edges along with the joint, so the list can't be walked
  // while joints are released.
  std::vector<Joint2D*> joints;
  for (b2JointEdge* e = b2body_->GetJointList(); e; e = e->next)
    if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) joints.push_back(j);
  // Must come before Box2D's DestroyBody, which destroys any joint still attached and would leave
  // its Joint2D with a dangling pointer.
  for (Joint2D* j : joints) j->ReleaseJoint();
  world_->b2()->DestroyBody(b2body_);
  b2body_ = nullptr;
  colliders_.clear();
}

void Rigidbody2D::AttachCollider(Collider2D* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
}

void Rigidbody2D::DetachCollider(Collider2D* collider) { std::erase(colliders_, collider); }

void Rigidbody2D::OnShapesChanged() {
  if (!b2body_) return;
  if (world_->DeferWhileLocked(this, [this] { OnShapesChanged(); })) return;
  if (bodyType_ == RigidbodyType2D::Dynamic) {
    b2body_->ResetMassData();
    if (!useAutoMass_) {
      b2MassData md;
      b2body_->GetMassData(&md);
      // Keep the shapes' distribution of inertia, scaled to the chosen mass.
      const float c2 = b2Dot(md.center, md.center);
      const float aboutCenter = md.I - md.mass * c2;
      const float scale = md.mass > 0 ? mass_ / md.mass : 0.0f;
      // SetMassData takes inertia about the origin, so the centre's share is added back. Example:
      // shapes of mass 4 with inertia 12 and a centre 1 unit off have 12 - 4 = 8 about the centre;
      // for mass_ 2 the scale is 0.5, giving 4 + 2 * 1 = 6. The clamp catches rounding below 0.
      md.I = std::max(0.0f, aboutCenter * scale) + mass_ * c2;
      md.mass = mass_;
      b2body_->SetMassData(&md);
    }
  }
  // Runs for the other body types too: springs derive their stiffness from both bodies' masses,
  // and a body that has just become kinematic has mass 0.
  RetuneJoints();
}

void Rigidbody2D::RetuneJoints() {
  if (!b2body_) return;
  for (b2JointEdge* e = b2body_->GetJointList(); e; e = e->next)
    if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) j->Retune();
}

void Rigidbody2D::SyncFromTransform() {
  Transform* t = transform();
  const uint64_t v = t->version();
  if (v == syncedVersion_ || !b2body_) return;
  // Recorded before the checks, so a bad transform or a tiny difference is dealt with once per
  // move, not before each step.
  syncedVersion_ = v;
  Vector3 p = t->position();
  float angle = t->eulerAngles().z * Mathf::Deg2Rad;
  if (!IsFinite(p) || !IsFinite(angle)) {
    ReportError("its object was moved to a position that is not a finite number; the body stays");
    return;
  }
  const b2Transform& xf = b2body_->GetTransform();
  // Our own write after the last step reads back with rounding: only a real move teleports.
  const float da = std::fabs(std::remainder(angle - b2body_->GetAngle(), 2.0f * Mathf::PI));
  if (std::fabs(xf.p.x - p.x) < 1e-6f && std::fabs(xf.p.y - p.y) < 1e-6f && da < 1e-6f) return;
  // Adding only the shortest turn keeps the body's full turns: at 725 degrees with the object set
  // to 10, the remainder of -715 is 5, and the body goes to 730.
  b2body_->SetTransform(b2Vec2(p.x, p.y),
                        b2body_->GetAngle() + std::remainder(angle - b2body_->GetAngle(), 2.0f * Mathf::PI));
  b2body_->SetAwake(true);
}

void Rigidbody2D::RecordPreStep() {
  if (!b2body_) return;
  preStepVelocity_ = FromB2(b2body_->GetLinearVelocity());
  // Radians/s, as Box2D has it, unlike angularVelocity_.
  preStepAngular_ = b2body_->GetAngularVelocity();
}

void Rigidbody2D::SyncToTransform() {
  if (!b2body_ || bodyType_ == RigidbodyType2D::Static || !b2body_->IsAwake() || !b2body_->IsEnabled()) return;
  const b2Vec2 p = b2body_->GetPosition();
  const float degrees = b2body_->GetAngle() * Mathf::Rad2Deg;
  Transform* t = transform();
  const Vector3 lp = t->localPosition(), le = t->localEulerAngles();
  float x = p.x, y = p.y, z = degrees;
  if (Transform* parent = t->parent()) {
    // Into the parent's frame in one pass (the world setters would walk the parents twice each).
    const Vector2 local = parent->localToWorldMatrix().Inverse().MultiplyPoint(Vector2(p.x, p.y));
    x = local.x;
    y = local.y;
    z = degrees - parent->eulerAngles().z;
  }
  // Writes only what differs and keeps the object's depth and its x and y angles, which a 2D body
  // doesn't have.
  if (lp.x != x || lp.y != y) t->SetLocalPosition({x, y, lp.z});
  if (le.z != z) t->SetLocalEulerAngles({le.x, le.y, z});
  syncedVersion_ = writtenVersion_ = t->version();
}

}  // namespace engine

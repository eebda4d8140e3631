/*
 * Keeps a Box2D joint in step with a component. Enabling it or moving it to a scene with another
 * world registers it with a PhysicsWorld2D, and a change that needs a new Box2D joint marks it
 * dirty. Build then replaces the old joint, calling the derived class's Configure, CreateJoint and
 * Retune in that order. The anchor setters test joint_ to decide whether a stored value must also
 * be moved into a live joint, and the static helpers make such changes without a rebuild.
 */
#include "engine/physics/Joint2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using namespace physics_math;

namespace {
// Reaching the protected anchor members through a derived type is plain C++: the pointer to
// member names the derived class, and Box2D's joint keeps its warm-started impulses.
struct DistanceAnchors : b2DistanceJoint {
  static void Set(b2DistanceJoint* j, b2Vec2 a, b2Vec2 b) {
    j->*(&DistanceAnchors::m_localAnchorA) = a;
    j->*(&DistanceAnchors::m_localAnchorB) = b;
  }
};
// Box2D floors a distance joint's minimum length at its slop, which turns a spring resting at
// zero length into a hard stop there: the anchors could never swing through each other. A
// spring gets its lower limit moved out of reach instead.
struct DistanceLowerLimit : b2DistanceJoint {
  static void Set(b2DistanceJoint* j, float minLength) {
    if (j->*(&DistanceLowerLimit::m_minLength) == minLength) return;
    j->*(&DistanceLowerLimit::m_minLength) = minLength;
    // The stored impulse was built up against the old limit, so it goes with it; the early return
    // keeps it when the limit stays the same.
    j->*(&DistanceLowerLimit::m_lowerImpulse) = 0.0f;
  }
};
struct RevoluteAnchors : b2RevoluteJoint {
  static void Set(b2RevoluteJoint* j, b2Vec2 a, b2Vec2 b) {
    j->*(&RevoluteAnchors::m_localAnchorA) = a;
    j->*(&RevoluteAnchors::m_localAnchorB) = b;
  }
};
}  // namespace

void Joint2D::Reflect(TypeBuilder<Joint2D>& t) {
  t.Property("connectedBody", &Joint2D::connectedBodyRef, &Joint2D::SetConnectedBodyRef)
      .Property("enableCollision", &Joint2D::enableCollision, &Joint2D::SetEnableCollision)
      .Property("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor,
                &Joint2D::SetAutoConfigureConnectedAnchor)
      .Property("anchor", &Joint2D::anchor, &Joint2D::SetAnchor).Limits(-10000, 10000)
      .Property("connectedAnchor", &Joint2D::connectedAnchor, &Joint2D::SetConnectedAnchor).Limits(-10000, 10000);
}

Joint2D::Joint2D() = default;

Joint2D::~Joint2D() {
  if (world_) LeaveWorld();
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  // Kept apart from the reference because Build must tell a null that means the world from a
  // reference whose body is gone.
  connectedAssigned_ = body != nullptr;
  if (connectedBody_ == body) return;
  connectedBody_.Reset(body);
  MarkDirty();
}

void Joint2D::SetEnableCollision(bool value) {
  if (value == enableCollision_) return;
  enableCollision_ = value;
  MarkDirty();
}

void Joint2D::SetAnchor(Vector2 value) {
  if (!IsFinite(value)) {
    ReportError("anchor is not a finite number; ignored");
    return;
  }
  anchor_ = value;
  // A live joint is edited in place, so an auto-configured connected anchor stays where the last
  // Build put it.
  if (joint_) ApplyAnchors();
}

void Joint2D::SetConnectedAnchor(Vector2 value) {
  if (!IsFinite(value)) {
    ReportError("connectedAnchor is not a finite number; ignored");
    return;
  }
  connectedAnchor_ = value;
  if (joint_) ApplyAnchors();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool value) { autoConfigureConnectedAnchor_ = value; }

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

bool Joint2D::isBuilt() const {
  // Flushes first so that a rebuild still pending counts in the answer.
  if (world_) world_->Flush();
  return joint_ != nullptr;
}

void Joint2D::ReportError(std::string_view what) const {
  std::string path = gameObject() ? gameObject()->ContentPlace() : std::string("(no object)");
  // The key joins the instance ID and the text, so two joints with the same problem have separate
  // keys, and so do two problems of one joint.
  Log::ErrorOnce("physics/" + std::to_string(GetInstanceID()) + "/" + std::string(what),
                 path + ": " + TypeName() + ": " + std::string(what));
}

bool Joint2D::CheckFinite(float value, const char* what) const {
  if (IsFinite(value)) return true;
  ReportError(std::string(what) + " is not a finite number; ignored");
  return false;
}

void Joint2D::SetDistanceAnchors(b2Joint* joint, Vector2 onA, Vector2 onB) {
  DistanceAnchors::Set(static_cast<b2DistanceJoint*>(joint), ToB2(onA), ToB2(onB));
  // Writing the members directly wakes nothing, and Box2D does not solve sleeping bodies, so a
  // resting pair would not react to the new anchors.
  joint->GetBodyA()->SetAwake(true);
  joint->GetBodyB()->SetAwake(true);
}

void Joint2D::SetRevoluteAnchors(b2Joint* joint, Vector2 onA, Vector2 onB) {
  RevoluteAnchors::Set(static_cast<b2RevoluteJoint*>(joint), ToB2(onA), ToB2(onB));
  joint->GetBodyA()->SetAwake(true);
  joint->GetBodyB()->SetAwake(true);
}

void Joint2D::SetDistanceLimits(b2Joint* joint, float length, float minLength, float maxLength) {
  auto* j = static_cast<b2DistanceJoint*>(joint);
  const bool noLowerLimit = minLength < 0;
  const float lower = noLowerLimit ? b2_linearSlop : std::max(minLength, b2_linearSlop);
  // A maximum below the minimum is raised to it: a minimum of 3 with a maximum of 2 gives 3 to 3.
  maxLength = std::max(maxLength, lower);
  // Compares with the floored length because SetLength stores that: a length of 0 would otherwise
  // differ from the stored slop on each call and reset the impulse.
  if (j->GetLength() != std::max(length, b2_linearSlop)) j->SetLength(length);
  if ((!noLowerLimit && j->GetMinLength() != lower) || j->GetMaxLength() != maxLength) {
    // Box2D clamps each limit against the other: open the range first, then close it.
    DistanceLowerLimit::Set(j, b2_linearSlop);
    // Going from 7..10 to 2..5, a maximum of 5 set against the old minimum of 7 would end up as 7.
    // With the minimum dropped to the slop first, both new values hold.
    j->SetMaxLength(maxLength);
    j->SetMinLength(lower);
  }
  // Has to follow SetMinLength, which would overwrite the negative value with the slop.
  if (noLowerLimit) DistanceLowerLimit::Set(j, minLength);
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

// ---- lifecycle ----

void Joint2D::OnEnable() { EnterWorld(); }

void Joint2D::OnDisable() { LeaveWorld(); }

void Joint2D::OnSceneChanged(Scene* previous) {
  if (!world_) return;
  if (PhysicsWorld2D::Of(gameObject()->scene()) == world_) return;
  // Leaving goes through world_, so it must reach the old world before the joint is added to the
  // new one.
  LeaveWorld();
  EnterWorld();
}

void Joint2D::EnterWorld() {
  if (PhysicsWorld2D* w = PhysicsWorld2D::Of(gameObject()->scene())) w->AddJoint(this);
}

void Joint2D::LeaveWorld() {
  if (world_) world_->RemoveJoint(this);
}

void Joint2D::MarkDirty() {
  if (world_) world_->MarkDirty(this);
}

// Lets go of the Box2D joint while the component stays in its world, marked for a rebuild. Box2D
// destroys a body's joints along with the body, so a joint_ kept past that point would dangle.
void Joint2D::ReleaseJoint() {
  if (!joint_) return;
  world_->b2()->DestroyJoint(joint_);
  joint_ = nullptr;
  MarkDirty();
}

void Joint2D::Build() {
  // Cleared before the checks: a return further down leaves joint_ null and the flag off, so
  // another attempt needs a new MarkDirty.
  dirty_ = false;
  if (joint_) {
    world_->b2()->DestroyJoint(joint_);
    joint_ = nullptr;
  }
  Rigidbody2D* own = GetComponent<Rigidbody2D>();
  if (!own) {
    ReportError("needs a Rigidbody2D on its object; the joint is left out");
    return;
  }
  if (own->world_ != world_ || !own->b2body_) return;  // waits for its body
  b2Body* other = world_->ground();
  Rigidbody2D* connected = connectedBody_.get();
  if (connectedAssigned_ && !connected) {
    ReportError("its connected body is missing (destroyed); the joint is left out");
    return;
  }
  if (connected) {
    if (connected == own) {
      ReportError("is connected to its own body; the joint is left out");
      return;
    }
    // A connected body that is in no world yet is not an error; it falls through to the wait
    // below.
    if (connected->world_ && connected->world_ != world_) {
      ReportError("its connected body '" + connected->gameObject()->GetPath() +
                  "' is in another world; the joint is left out");
      return;
    }
    if (!connected->b2body_) return;  // waits for the connected body
    other = connected->b2body_;
  }
  // Runs before Configure, which may measure between the anchors. With unrotated bodies at (2,0)
  // and (5,0), an anchor of (1,0) lies at world (3,0), so the connected anchor becomes (-2,0).
  if (autoConfigureConnectedAnchor_)
    connectedAnchor_ = FromB2(other->GetLocalPoint(own->b2body_->GetWorldPoint(ToB2(anchor_))));
  Configure(own->b2body_, other);
  joint_ = CreateJoint(*world_->b2(), own->b2body_, other);
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  Retune();
}

}  // namespace engine

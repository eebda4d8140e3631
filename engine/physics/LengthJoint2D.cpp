/*
 * Manages the distance between two anchors for joints built on Box2D's distance joint. The value
 * is given or measured, and is floored at b2_linearSlop each time it is stored here. Configure
 * measures before the joint exists, FillDef copies the result into the definition, and later
 * changes go out through OnDistanceChanged.
 */
#include "engine/physics/LengthJoint2D.h"

#include <algorithm>
#include <string>

#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

void LengthJoint2D::Reflect(TypeBuilder<LengthJoint2D>& t) {
  t.Property("autoConfigureDistance", &LengthJoint2D::autoConfigureDistance, &LengthJoint2D::SetAutoConfigureDistance)
      .Property("distance", &LengthJoint2D::distance, &LengthJoint2D::SetDistance).Limits(0, 10000);
}

LengthJoint2D::LengthJoint2D(float distance) : distance_(std::max(distance, b2_linearSlop)) {}

bool LengthJoint2D::CheckNonNegative(float value, const char* what) const {
  if (!CheckFinite(value, what)) return false;
  if (value >= 0) return true;
  ReportError(std::string(what) + " must be >= 0 (got " + std::to_string(value) + "); ignored");
  return false;
}

// Zero passes the check but is stored as the slop, 0.005; -1 is reported and the old distance
// stays.
void LengthJoint2D::SetDistance(float value) {
  if (!CheckNonNegative(value, "distance")) return;
  distance_ = std::max(value, b2_linearSlop);
  OnDistanceChanged();
}

void LengthJoint2D::SetAutoConfigureDistance(bool value) {
  autoConfigureDistance_ = value;
  // Without a live joint there is nothing to measure yet; Configure does it at the next build.
  if (value && joint_) {
    distance_ = std::max(static_cast<b2DistanceJoint*>(joint_)->GetCurrentLength(), b2_linearSlop);
    OnDistanceChanged();
  }
}

void LengthJoint2D::Configure(b2Body* own, b2Body* other) {
  if (!autoConfigureDistance_) return;
  // Measured in world space: anchors at (0,0) and (3,4) give 5.
  b2Vec2 a = own->GetWorldPoint(ToB2(anchor())), b = other->GetWorldPoint(ToB2(connectedAnchor()));
  distance_ = std::max((b - a).Length(), b2_linearSlop);
}

void LengthJoint2D::FillDef(b2DistanceJointDef& def, b2Body* own, b2Body* other) const {
  def.bodyA = own;
  def.bodyB = other;
  def.localAnchorA = ToB2(anchor());
  def.localAnchorB = ToB2(connectedAnchor());
  def.collideConnected = enableCollision();
  def.length = distance_;
}

// The order matches FillDef, where the own body is A.
void LengthJoint2D::ApplyAnchors() { SetDistanceAnchors(joint_, anchor(), connectedAnchor()); }

}  // namespace engine

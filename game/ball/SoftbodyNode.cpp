/*
 * Turns a node's contact callbacks into flags and a contact list that hold until a later callback
 * changes them. The stone and water handlers compare the other object's layer, where -1 stands for
 * no object and matches neither constant.
 */
#include "game/ball/SoftbodyNode.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void SoftbodyNode::Reflect(engine::TypeBuilder<SoftbodyNode>& t) {
  t.Field("rb", &SoftbodyNode::rb)
      .Field("inCollision", &SoftbodyNode::inCollision)
      .Field("inWater", &SoftbodyNode::inWater)
      .Field("isHingeStoneContacted", &SoftbodyNode::isHingeStoneContacted);
}

int SoftbodyNode::LayerOf(const engine::Collision2D& collision) {
  const engine::GameObject* other = collision.gameObject();
  return other ? other->layer : -1;
}

int SoftbodyNode::LayerOf(const engine::Collider2D* collider) {
  return collider && collider->gameObject() ? collider->gameObject()->layer : -1;
}

void SoftbodyNode::OnCollisionEnter2D(const engine::Collision2D& collision) {
  inCollision = true;
  contacts = collision.contacts;  // reuses the vector's storage: no allocation once it has grown
  if (LayerOf(collision) == kHingeStoneLayer) isHingeStoneContacted = true;
}

void SoftbodyNode::OnCollisionStay2D(const engine::Collision2D& collision) {
  // If the node leaves one stone while resting on another, the exit clears the flag and the next
  // stay callback raises it again. `inCollision` is not restored this way.
  if (LayerOf(collision) == kHingeStoneLayer) isHingeStoneContacted = true;
}

void SoftbodyNode::OnCollisionExit2D(const engine::Collision2D& collision) {
  inCollision = false;
  contacts = collision.contacts;
  if (LayerOf(collision) == kHingeStoneLayer) isHingeStoneContacted = false;
}

void SoftbodyNode::OnTriggerStay2D(engine::Collider2D* other) {
  // Testing on stay rather than on enter restores the flag when the node leaves one water trigger
  // but remains in an overlapping one.
  if (!inWater && LayerOf(other) == kWaterLayer) inWater = true;
}

void SoftbodyNode::OnTriggerExit2D(engine::Collider2D* other) {
  if (LayerOf(other) == kWaterLayer) inWater = false;
}

}  // namespace game

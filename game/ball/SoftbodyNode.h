#pragma once
// SoftbodyNode: the contact record of one ball node, filled from the physics contact callbacks
// and read by the ball's physics step. It keeps only the latest collision: when a node touches
// two things at once, the end of either contact clears `inCollision`. Other parts reach the
// ball from a node collider through `pair->player` (the opposite node's record).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/reflect/Reflect.h"
#include "game/ball/Player.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class SoftbodyNode : public engine::Component {
 public:
  WOBBLE_COMPONENT(SoftbodyNode)

  /// Layers with a fixed meaning to the node.
  static constexpr int kWaterLayer = 4;
  static constexpr int kHingeStoneLayer = 10;

  /// The opposite node (set by the build); `pair->player` is the ball.
  std::shared_ptr<Player::FrameElement> pair;
  /// The node's own body (set by the build).
  engine::Ref<engine::Rigidbody2D> rb;
  /// A collision of this node has begun and not yet ended.
  bool inCollision = false;
  /// Inside a water trigger (layer 4).
  bool inWater = false;
  /// Touching a hinged stone (layer 10).
  bool isHingeStoneContacted = false;
  /// Contact points of the latest collision begin or end (an end normally has none).
  std::vector<engine::ContactPoint2D> contacts;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  static int LayerOf(const engine::Collision2D& collision);
  static int LayerOf(const engine::Collider2D* collider);
};

}  // namespace game

#pragma once
// CustomCirclePhysics2D: an experiment with hand-made circle collision, outside the game's flow.
// The arrow keys (the raw axes) move a circle at `speed`; each frame is cut into `substeps`, and
// in each the circle is pushed out of the first edge of `polygonCollider`'s outline (world space,
// closed) that it overlaps, losing the velocity along that edge's normal.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class PolygonCollider2D;
}

namespace game {

class CustomCirclePhysics2D : public engine::Component {
 public:
  WOBBLE_COMPONENT(CustomCirclePhysics2D)
  using Vector2 = engine::Vector2;

  float speed = 5;
  int substeps = 5;
  float radius = 0.5f;
  engine::Ref<engine::PolygonCollider2D> polygonCollider;

  void Start() override;
  void Update() override;

  /// One frame of movement with direction `input` (made unit length) over `dt` seconds.
  void Move(Vector2 input, float dt);

  Vector2 circlePosition() const { return position; }
  Vector2 circleVelocity() const { return velocity; }

 private:
  bool PushOut();

  Vector2 velocity;
  Vector2 position;
};

}  // namespace game

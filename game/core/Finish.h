#pragma once
// Finish: the level's goal. Its icon bobs gently; when the ball touches it after every big star
// has been taken, it finishes the level (GameController.Finish), plays the finish sound and
// bursts: five times its size while fading out, over a quarter of a second.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Collider2D;
class GameObject;
class VectorShape;
}  // namespace engine

namespace game {

class Finish : public engine::Component {
 public:
  WOBBLE_COMPONENT(Finish)

  /// The finish created last.
  static engine::Ref<Finish> current;

  /// The floating icon.
  engine::Ref<engine::GameObject> go_Icon;
  /// The icon's picture (a vector shape: the art is procedural).
  engine::Ref<engine::VectorShape> sprRen_Icon;
  /// Fired in this copy of the level.
  bool isFinished = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Only the ball's own layer and the big stars gate the finish, not the game state.
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// Forgets the current finish (Engine::Reset).
  static void ResetStatics();

 private:

  engine::Vector3 iconStartPosition;
  engine::RoutineHandle cor_Burst;
};

}  // namespace game

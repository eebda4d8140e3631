#pragma once
// Portal: one of a linked pair. During a run a ball or any other body that enters the portal's
// trigger is registered; the portal watches its distance to its centre and, one physics step
// after the closest approach, moves it to the centre of `otherPortal`, velocity, spin and shape
// untouched. The arrival is marked so the other portal never sends it straight back; the mark
// goes once the object is more than 1 unit from that portal's centre, and while an arrival is
// marked that portal registers nothing new. At most one object moves per portal per step.
//
// A portal whose `otherPortal` is missing or is itself logs once, naming its object, and stays
// inert (registers and moves nothing).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Player;

class Portal : public engine::Component {
 public:
  WOBBLE_COMPONENT(Portal)
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  /// One registered object: a ball, or a body that is not a ball.
  class TeleportableObject {
   public:
    engine::Ref<Player> player;
    engine::Ref<engine::Rigidbody2D> rigidbody;
    /// Smallest distance to the portal's centre seen so far.
    float minDist = engine::Mathf::Infinity;
    /// Arrived through this portal and not yet 1 unit away.
    bool isTeleported = false;

    /// The ball's barycenter, or the body's position (x, y, 0).
    Vector3 GetPosition() const;
    /// Moves the object there (once: nothing when already teleported) and marks it.
    void Teleport(Vector2 position);
    /// The ball or the body has been destroyed.
    bool Gone() const;
  };

  /// Written into the vertex colours of the quad.
  engine::Color color = engine::Color::white();
  /// The visible quad (a MeshFilter with a MeshRenderer).
  engine::Ref<engine::GameObject> portalQuad;
  /// The linked portal; each of the two names the other.
  engine::Ref<Portal> otherPortal;

  // ---- runtime ----
  std::vector<std::unique_ptr<TeleportableObject>> teleportableObjects;
  /// The ball of the latest trigger contact, if any.
  engine::Ref<Player> contactedPlayer;
  /// The body on the latest contact's collider object, if any.
  engine::Ref<engine::Rigidbody2D> contacteBody;

  void Awake() override;
  void Start() override;
  /// The watch pass.
  void FixedUpdate() override;
  /// Registration.
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// False for a portal left inert by a missing or self link.
  bool linked() const { return linked_; }

 private:
  void TintQuad() const;
  bool CheckLink();
  bool Listed(const Player* player, const engine::Rigidbody2D* body) const;

  bool linked_ = true;
  bool linkChecked_ = false;
};

}  // namespace game

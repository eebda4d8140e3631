#pragma once
// Effector: a tool object of a level that changes the ball's physics when the ball first touches
// it during a run. Effectors come from the bar (the player drags them in; listed in the level's
// list_effectorsAdded, selectable, movable, turnable and returnable), from the level itself
// (isDefault: locked, marked with a lock, back a second after use) and from the solution reveal
// (isSolve: marked with a checkmark until the player moves them).
//
// Moments:
//   Awake        moved to z = -0.1; looks up its collider and the lock's renderer; scales the
//                selection indicator to a diameter of 2 * radiusInner.
//   Update       shows the lock and checkmark to match the flags; while the game state is
//                gameLoaded runs the pointer logic (CheckHit): the selection pass on a press,
//                pick-up, drag, and the drop or return on the release.
//   LateUpdate   keeps the lock and checkmark upright, 0.5 above the effector.
//   FixedUpdate  a waiting impulse watches the ball's closest approach.
//   Contacts     a trigger contact (begin and stay) with layer 6 (ball nodes) or 7 (bodies that
//                use effectors up) fires the effector once per run (CheckAndActivate); a solid
//                collision with layer 6 raises OnPlayerContact.
//
// Distances are measured in the x-y plane, in world units; z only orders the drawing: -0.1 at
// rest, -0.6 in the hand, 0 where the solution reveal puts it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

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

class ButtonEffector;
class Player;
class RotationHandle;
struct SolvedEffectorPosition;

class Effector : public engine::Component {
 public:
  WOBBLE_COMPONENT(Effector)
  using Vector2 = engine::Vector2;

  /// The kinds; a name also forms the registry keys "Effector_" + name and
  /// "EffectorTooltip_" + name.
  enum class Type : int32_t {
    BaloonFlight = 0,
    BigSize = 1,
    Drowning = 2,
    Softness = 3,
    RightRotation = 4,
    LeftRotation = 5,
    Impulse = 6,
    CancelAllEffects = 7,
    Cannon = 8,
    Platform = 9,
    Weightless = 10,
    InverseGravity = 11,
  };
  /// Number of kinds (values 0 .. kTypeCount - 1).
  static constexpr int kTypeCount = 12;
  /// The name of a kind ("Impulse"); "" for a value outside the enumeration.
  static const char* TypeName(Type type);
  /// The kind a name stands for; nothing for a name that is not one.
  static std::optional<Type> TypeNamed(std::string_view name);

  /// Layers with a fixed meaning here.
  static constexpr int kBallLayer = 6;
  static constexpr int kUserLayer = 7;
  static constexpr int kIgnoredByImpulseLayer = 2;
  /// Depths: at rest, in the hand.
  static constexpr float kRestZ = -0.1f;
  static constexpr float kHeldZ = -0.6f;
  /// The tutorial's target spot of level 1, and how near a drop counts as on it.
  static constexpr Vector2 kTutorialTarget{-2.35f, -2.95f};
  static constexpr float kTutorialTargetRadius = 0.4f;

  // ---- content ----
  /// Placed by the level itself: locked, shows iconLock, back 1 s after use.
  bool isDefault = false;
  /// Placed by the solution reveal: shows iconCheckmark until picked up.
  bool isSolve = false;
  Type type = Type::BaloonFlight;
  /// The ring that turns the effector; null for kinds that do not turn.
  engine::Ref<RotationHandle> rotationHandle;
  /// Hit radius for selection and pick-up, world units.
  float radiusInner = 1;
  /// Raised when the effector is used, and when a solid collision with the ball begins.
  engine::EventList OnPlayerContact;
  /// Raised by ResetToDefault.
  engine::EventList OnReset;
  engine::Ref<engine::GameObject> iconLock;
  engine::Ref<engine::GameObject> iconCheckmark;
  /// The selection highlight, drawn one unit across before Awake scales it.
  engine::Ref<engine::GameObject> selectedIndicator;

  // ---- runtime ----
  /// The effector's own collider (looked up at creation).
  engine::Ref<engine::Collider2D> effectorCollider;
  /// The bar button it was taken from; null for effectors placed by the level.
  engine::Ref<ButtonEffector> btnEffector;
  /// The ball that touched it in the current run.
  engine::Ref<Player> contactedPlayer;
  /// Frame-clock time of the last use, seconds.
  float pickupTime = 0;
  /// Already used in this run.
  bool isUsed = false;
  /// An impulse waiting for the ball's closest approach.
  bool isWaitingDistance = false;
  /// The selected effector shows its indicator and its rotation ring.
  bool selected = false;
  /// The solution slot this effector occupies: an index into the current level's
  /// solvedEffectorPositions, -1 for none. (An index rather than a pointer: a restart hands a
  /// copy of that array, in the same order, to the rebuilt level.)
  int solvedEffectorPosition = -1;
  /// The lock-shake routine while it runs.
  engine::RoutineHandle cor_LockShaking;

  /// Some effector follows the pointer; at most one does at a time.
  static bool isMoving;

  // ---- operations ----
  /// The per-frame pointer logic of placement (press, drag, release).
  void CheckHit();
  /// The selection pass for a press at world point `position`.
  void CheckAndSelect(Vector2 position);
  /// Clears the selection of every effector the player placed in the current level.
  static void DeselectAll();
  static bool IsAnySelected();
  /// Puts a freshly created effector into the hand: selected, following the pointer.
  void Take();
  /// Destroys this effector and gives it back to its bar button (count + 1).
  void ReturnToButton();
  /// The contact test: fires the effector once per run on layer 6 or 7.
  void CheckAndActivate(engine::Collider2D* collider);
  /// Applies the kind's effect to `player` and uses the effector up.
  void ActivateEffect(Player* player);
  /// Reactivates the effector's object, clears isUsed and raises OnReset (a level restart).
  void ResetToDefault();
  /// Shakes the lock icon for `duration` seconds.
  engine::Routine LockShaking_Coroutine(float duration);

  /// The solution record this effector occupies, or null.
  SolvedEffectorPosition* solvedPosition() const;
  /// The lock's renderer (looked up at creation).
  engine::VectorShape* lockRenderer() const { return sprRen_IconLock.get(); }
  bool held() const { return mainLocked; }

  // ---- moments ----
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// Clears isMoving (Engine::Reset).
  static void ResetStatics();

 private:
  /// The release: the drop stays, or goes back to its button.
  void Drop();
  bool DropRefused(Vector2 screenPoint) const;
  void ShowTutorialAfterDrop(bool refused) const;
  void PickUp(Vector2 pointer);
  void ShakeLock();
  void ImpulseContact();
  void WatchImpulseDistance();
  void PlayKindSounds() const;
  void UseUp();
  void PlaceIcons();
  void SetSelectedLook(bool value);
  Vector2 position2D() const;

  /// The lock icon's renderer.
  engine::Ref<engine::VectorShape> sprRen_IconLock;
  bool mainLocked = false;
  /// Effector position minus pointer world point at the grab.
  Vector2 posOffset;
  /// Smallest ball distance seen while waiting.
  float minDist = engine::Mathf::Infinity;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Effector::Type> {
  using T = game::Effector::Type;
  static constexpr std::pair<T, const char*> names[] = {
      {T::BaloonFlight, "BaloonFlight"},
      {T::BigSize, "BigSize"},
      {T::Drowning, "Drowning"},
      {T::Softness, "Softness"},
      {T::RightRotation, "RightRotation"},
      {T::LeftRotation, "LeftRotation"},
      {T::Impulse, "Impulse"},
      {T::CancelAllEffects, "CancelAllEffects"},
      {T::Cannon, "Cannon"},
      {T::Platform, "Platform"},
      {T::Weightless, "Weightless"},
      {T::InverseGravity, "InverseGravity"},
  };
};

#pragma once
// Effector: a tool object of a level that changes the ball's physics when the ball first touches
// it during a run. This first version carries what the level lifecycle needs: the kind, the flags
// the level reads (designed into the level, used, taken at), the selection flag and the reset a
// restart performs. Placement, dragging and firing on contact come with the effector issue.

#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Effector : public engine::Component {
 public:
  WOBBLE_COMPONENT(Effector)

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
  /// The name of a kind ("Impulse"); "" for a value outside the enumeration.
  static const char* TypeName(Type type);

  /// Placed by the level itself: locked, and brought back 1 s after use.
  bool isDefault = false;
  /// Placed by the solution reveal.
  bool isSolve = false;
  Type type = Type::BaloonFlight;
  /// Raised by ResetToDefault; listeners bound in the template.
  engine::EventList OnReset;
  /// Frame-clock time of the last use, seconds.
  float pickupTime = 0;
  /// Already used in this run.
  bool isUsed = false;
  /// The selected effector shows its indicator.
  bool selected = false;
  engine::Ref<engine::GameObject> selectedIndicator;

  /// Clears the selection of every effector the player placed in the current level.
  static void DeselectAll();
  /// Reactivates the effector's object, clears isUsed and raises OnReset (a level restart).
  void ResetToDefault();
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

#pragma once
// CanvasGroup: opacity and input flags for a whole UI subtree. Groups nest: alphas multiply down
// the chain, and a false interactable or blocksRaycasts anywhere up the chain wins, until a group
// that ignores its parents. Disabled groups (or groups on inactive objects) count for nothing.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  WOBBLE_COMPONENT(CanvasGroup)

  /// Opacity in [0, 1], multiplied into every graphic below.
  float alpha = 1;
  /// Controls below accept input.
  bool interactable = true;
  /// Graphics below can be hit by the UI ray cast.
  bool blocksRaycasts = true;
  /// Stops the chain here: groups above this one do not apply.
  bool ignoreParentGroups = false;

  /// The product of the alphas of the groups on `object` and above it.
  static float GetAlpha(const GameObject* object);
  /// False when a group on `object` or above it is not interactable.
  static bool IsInteractable(const GameObject* object);
  /// False when a group on `object` or above it does not block ray casts.
  static bool IsBlockingRaycasts(const GameObject* object);
};

}  // namespace engine

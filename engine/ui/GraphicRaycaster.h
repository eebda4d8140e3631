#pragma once
// GraphicRaycaster: finds the UI graphics under a screen point. Lives on a root canvas; the
// results are topmost first, which is drawing order reversed (a later sibling, a deeper child
// and a canvas with a higher sortingOrder come first). Only graphics that are raycast targets,
// enabled and active, and not under a CanvasGroup that stops blocking ray casts, are hit;
// whether a group is interactable does not matter here.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// The pointer as the UI sees it: a screen position in pixels, origin bottom-left.
struct PointerEventData {
  Vector2 position;
  /// Where the current press began.
  Vector2 pressPosition;
  /// The object the current press hit (null when none).
  GameObject* pointerPress = nullptr;
};

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vector2 screenPosition;
  /// Position in drawing order within its canvas (higher draws later).
  int depth = 0;
  int sortingOrder = 0;
};

class GraphicRaycaster : public Component {
 public:
  WOBBLE_COMPONENT(GraphicRaycaster)

  /// Appends the hits of this raycaster's canvas at the event's position, topmost first.
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;

  /// Hits of every root canvas that has a raycaster, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  /// The same into `results` (emptied first), whose storage is reused: what a per-frame caller uses.
  static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);

 private:
  static void Collect(GameObject* object, Canvas* canvas, Vector2 point, bool blocking,
                      std::vector<RaycastResult>& hits, int& depth);
};

}  // namespace engine

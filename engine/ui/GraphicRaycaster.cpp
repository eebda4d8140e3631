/*
 * Finds the graphics under a screen point by walking a canvas's object tree in drawing order and
 * turning the hits round, so the topmost comes first. RaycastAll goes through the root canvases
 * from last to first and lets their active raycasters append to one list. That list is topmost
 * first only while RootCanvases is in drawing order.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void GraphicRaycaster::Collect(GameObject* object, Canvas* canvas, Vector2 point, bool blocking,
                               std::vector<RaycastResult>& hits, int& depth) {
  if (!object->activeInHierarchy()) return;
  // Groups are settled before any graphic is tested, so a group also governs graphics on its own
  // object, whatever the component order. The flag is passed by value, so a group affects its
  // subtree and not its siblings.
  for (const auto& c : object->components())
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->enabled())
      blocking = group->ignoreParentGroups ? group->blocksRaycasts : blocking && group->blocksRaycasts;
  for (const auto& c : object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->enabled()) continue;
    // Counted before the hit test, so depth is a place in drawing order: if the third graphic
    // alone is hit, its depth is 2.
    int d = depth++;
    if (blocking && graphic->raycastTarget && graphic->Raycast(point))
      hits.push_back({object, graphic, canvas, point, d, canvas->sortingOrder});
  }
  for (const auto& child : object->children()) Collect(child.get(), canvas, point, blocking, hits, depth);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return;
  // Collected in drawing order straight into `results`, then turned round: a caller that keeps
  // its list between frames casts without touching the heap.
  const auto first = static_cast<std::ptrdiff_t>(results.size());
  int depth = 0;
  Collect(gameObject(), canvas, eventData.position, true, results, depth);
  // Turns only the hits added by this call; those of canvases cast earlier stay in front.
  std::reverse(results.begin() + first, results.end());
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
  std::vector<RaycastResult> results;
  PointerEventData data;
  data.position = screenPoint;
  Raycast(data, results);
  return results;
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> results;
  RaycastAll(screenPoint, results);
  return results;
}

void GraphicRaycaster::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  PointerEventData data;
  data.position = screenPoint;
  const std::vector<Canvas*>& canvases = Canvas::RootCanvases();
  // Top canvas first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (auto* raycaster = (*it)->GetComponent<GraphicRaycaster>(); raycaster && raycaster->isActiveAndEnabled())
      raycaster->Raycast(data, results);
}

}  // namespace engine

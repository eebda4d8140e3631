/*
 * Works out the opacity and input flags in effect on an object by walking up through its parents.
 * The three queries share WalkGroups, which decides which groups count, and differ only in the
 * visitor they pass. With no enabled group on the way, the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Visits the enabled groups from `object` upwards until one ignores its parents; `visit`
// returns false to stop early.
template <class F>
void WalkGroups(const GameObject* object, F&& visit) {
  for (const GameObject* g = object; g; g = g->parent()) {
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      // The visit comes before the ignoreParentGroups test, so a group that cuts off its parents
      // still applies itself.
      if (!visit(*group)) return;
      if (group->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::GetAlpha(const GameObject* object) {
  float a = 1;
  WalkGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::IsInteractable(const GameObject* object) {
  bool result = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    if (!g.interactable) result = false;
    return result;
  });
  return result;
}

bool CanvasGroup::IsBlockingRaycasts(const GameObject* object) {
  bool result = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts) result = false;
    return result;
  });
  return result;
}

}  // namespace engine

/*
 * Answers pointer and button bar queries for the effectors, reading the main camera, the input and
 * Menu::main afresh on each call and keeping no state of its own.
 */
#include "game/effectors/EffectorPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/Menu.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

// Leaves `out` untouched when it returns false.
bool EffectorPointer::WorldPoint(Vector2& out) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  out = Vector2(camera->ScreenToWorldPoint(engine::Input::mousePosition()));
  return true;
}

std::vector<engine::RectTransform*> EffectorPointer::BarButtonRects() {
  std::vector<engine::RectTransform*> rects;
  const Menu* menu = Menu::main.get();
  const engine::Transform* bar = menu ? menu->effectorButtons_Container.get() : nullptr;
  if (!bar) return rects;
  rects.reserve(static_cast<size_t>(bar->childCount()));
  // Children that are not RectTransforms are skipped, so an index in the result may differ from
  // the child index.
  for (int i = 0; i < bar->childCount(); ++i)
    if (auto* rt = dynamic_cast<engine::RectTransform*>(bar->GetChild(i))) rects.push_back(rt);
  return rects;
}

bool EffectorPointer::BelowBar(Vector2 s) {
  const Menu* menu = Menu::main.get();
  if (!menu) return false;
  // Strict: a point exactly on the curve does not count as below.
  return s.y < menu->effectorButtons_Curve.Evaluate(s.x);
}

}  // namespace game

#pragma once
// EffectorPointer: where the pointer is for the effectors' placement logic, and what lies under
// it on the game screen: the pointer's world point through the main camera, the bar's button
// rectangles, and the test against the bar's upper edge.
//
// The bar's curve (Menu.effectorButtons_Curve) maps screen x to screen y in pixels (the menu
// keeps its keys in step with the window), so the pointer's screen position is compared with it
// as it is.

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class EffectorPointer {
 public:
  /// The pointer's world point (x, y) through the main camera; false without a main camera.
  static bool WorldPoint(engine::Vector2& out);
  /// The rectangles of the bar's buttons (children of Menu.effectorButtons_Container), in
  /// child order; empty without a menu or container.
  static std::vector<engine::RectTransform*> BarButtonRects();
  /// True when the screen point (pixels) lies below the bar's upper edge.
  static bool BelowBar(engine::Vector2 screenPoint);
};

}  // namespace game

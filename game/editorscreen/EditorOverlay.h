#pragma once
// EditorOverlay: the marks the editor draws over the level: the selected object's box, the points
// of its outline or polyline (the one being dragged larger), and its rotation and scale handles.
// Marks are UI shapes on a layer that fills the canvas and never takes the pointer, placed from
// world points through the main camera, so they stay on their objects at every window shape.
// The shapes are kept from frame to frame; a frame only moves and shows the ones it needs.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class LevelEditor;
class UIShape;

class EditorOverlay {
 public:
  /// The layer: a full-canvas child of `parent`.
  void Create(engine::RectTransform* parent);
  /// Marks for the editor's selection; `point` is the point being edited (-1 none).
  void Draw(const LevelEditor& editor, const engine::Camera& camera, int point);
  void Hide();
  /// Marks shown by the last Draw (tests).
  int shown() const { return used_; }

 private:
  /// The next mark of the pool at screen point `screen` (pixels), `size` canvas units.
  UIShape* Mark(engine::Vector2 screen, engine::Vector2 size);
  void HideRest();

  engine::Ref<engine::RectTransform> layer_;
  std::vector<engine::Ref<UIShape>> pool_;
  int used_ = 0;
  float unitsPerPixel_ = 1;
  engine::Vector2 origin_;
};

}  // namespace game

#pragma once
// LetterboxBars: the bars of the framing. The level is designed for one view (x in [-8.9, 8.9],
// y in [-5, 5]); a window of another shape shows more around it, and whatever reaches past the
// designed view there (a rock's foot, the menu's hills) would be drawn over the bars. This
// component, the first child of the canvas (so every screen draws over it), covers the window
// outside the designed view with the main camera's background colour: bars above and below on
// narrow windows, at the sides on wide ones. The bars never take the pointer.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Image;
}

namespace game {

class LetterboxBars : public engine::Component {
 public:
  WOBBLE_COMPONENT(LetterboxBars)

  /// The designed view, world units around the camera's centre.
  float halfWidth = 8.9f;
  float halfHeight = 5.0f;

  /// The designed view on the screen, pixels from the bottom-left (the window where no camera).
  engine::Rect DesignedRect() const;
  /// Below, above, left of and right of the designed view; empty bars are inactive.
  const std::array<engine::Ref<engine::Image>, 4>& bars() const { return bars_; }

  void LateUpdate() override;

 private:
  void EnsureBars();
  void Place(engine::Image& bar, engine::Vector2 low, engine::Vector2 high) const;

  std::array<engine::Ref<engine::Image>, 4> bars_;
  // The window and view the bars were last laid out for: a frame that changes neither only
  // recolours them (the backdrop's colour follows the level's scheme).
  engine::Rect placedFor_{-1, -1, -1, -1};
  engine::Vector2 placedWindow_{-1, -1};
};

}  // namespace game

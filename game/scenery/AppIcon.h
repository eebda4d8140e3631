#pragma once
// AppIcon: the game's icon (the ball with its eyes on a sky tile), drawn from a few vector
// shapes by the engine's own shape mesher, so every size is drawn rather than scaled and the
// scalable file is the same shapes. The build writes the desktop icons with it (wobble_icon:
// hicolor PNGs from 16 to 512 pixels and an SVG), and the game sets its window icon from it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShapeMesher.h"

namespace engine {
class Texture;
}

namespace game {

class AppIcon {
 public:
  /// One shape of the icon, in a unit square centred on the origin (y up).
  struct Layer {
    engine::ShapeDesc shape;
    engine::Vector2 offset;
    engine::Color color;
  };
  /// Back to front.
  static std::vector<Layer> Layers();
  /// The icon `pixels` wide and high, anti-aliased, on a transparent ground (straight alpha).
  static std::shared_ptr<engine::Texture> Draw(int pixels);
  /// The same shapes as an SVG document (one filled path per layer).
  static std::string Svg();
};

}  // namespace game

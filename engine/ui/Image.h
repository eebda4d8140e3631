#pragma once
// Image: a UI rectangle filled with a solid colour, a sprite, or drawn through a material (the
// fader, a gradient panel). The colour multiplies the sprite; the material's shader receives the
// rectangle in pixels and the colour as its tint.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
 public:
  WOBBLE_COMPONENT(Image)

  /// Null draws the colour alone.
  std::shared_ptr<Sprite> sprite;
  /// Keeps the sprite's aspect ratio inside the rectangle (centred).
  bool preserveAspect = false;

  void Draw(const CanvasDrawContext& context, float alpha) override;

 private:
  Rect DrawRect() const;
  void DrawWithMaterial(const CanvasDrawContext& context, const Rect& local, float alpha) const;
};

}  // namespace engine

#pragma once
// SpriteRenderer: draws a sprite's geometry with its texture, tinted by `color` and mirrored by
// flipX / flipY around the sprite's pivot. Without a material it draws with "Default".

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class Sprite;

class SpriteRenderer : public RendererComponent {
 public:
  WOBBLE_COMPONENT(SpriteRenderer)

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  bool GetGeometry(RenderGeometry& out) override;
};

}  // namespace engine

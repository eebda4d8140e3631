/*
 * Lends out the sprite's own mesh and texture as raw pointers, and mirrors through a negative
 * scale, leaving vertices untouched.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Sprite.h"

namespace engine {

bool SpriteRenderer::GetGeometry(RenderGeometry& out) {
  if (!sprite) return false;
  out.mesh = &sprite->mesh();
  out.texture = sprite->texture();
  out.tint = color;
  out.localScale = {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f};
  return true;
}

}  // namespace engine

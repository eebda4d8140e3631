/*
 * Resizes in place, and only when the clamped size differs: Resize(0, 5) on a 1 x 5 texture does
 * nothing.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, std::string name) : Texture(width, height, std::move(name)) {}

void RenderTexture::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != this->width() || height != this->height()) ResizeCleared(width, height);
}

}  // namespace engine

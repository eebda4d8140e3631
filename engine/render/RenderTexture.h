#pragma once
// RenderTexture: a texture a camera draws into (the refraction view that water samples), usable
// by materials like any other texture. Its pixels live on the renderer; Renderer::ReadPixels
// copies them back when the CPU needs them. Resizing keeps the object, so the materials and
// cameras holding it follow; the renderer makes its image again at the new size.

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name = "RenderTexture");
  /// Sizes below one pixel become one.
  void Resize(int width, int height);
};

}  // namespace engine

#pragma once
// RenderTexture: a texture a camera draws into (the refraction view that water samples), usable
// by materials like any other texture. Its pixels live on the renderer; Renderer::ReadPixels
// copies them back when the CPU needs them.

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name = "RenderTexture");
};

}  // namespace engine

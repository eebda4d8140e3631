#pragma once
// PostEffect: a full-screen pass after its camera has drawn, as OnRenderImage is in the engines
// designers know. When the main camera has enabled PostEffects, the renderer draws the world
// into an image, then hands each effect (in component order) that image as `source`; the
// effect draws the next image, usually with Blit through a material whose shader reads the
// source as its main texture. The last effect draws to the screen, before the overlays.
//
// Subclasses (the game's glow pass) override OnRenderImage to set material parameters first.

#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class DrawList;
class Material;
class ShaderRegistry;
class Texture;

/// Where a pass draws: the destination's draw list, its size, and the shaders to draw with.
struct PostEffectTarget {
  DrawList* list = nullptr;
  const ShaderRegistry* shaders = nullptr;
  const Material* defaultMaterial = nullptr;
  int width = 0, height = 0;

  /// Draws `source` over the whole destination through `material` (a plain copy when null).
  void Blit(const Texture& source, const Material* material) const;
};

class PostEffect : public Component {
 public:
  WOBBLE_COMPONENT(PostEffect)

  /// The material the default pass draws through; null copies the image unchanged.
  std::shared_ptr<Material> material;

  /// Draws `source` into `destination`. The default blits through `material`.
  virtual void OnRenderImage(const Texture& source, const PostEffectTarget& destination);
};

}  // namespace engine

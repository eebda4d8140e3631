#pragma once
// PostEffect: a full-screen pass after its camera has drawn, as OnRenderImage is in the engines
// designers know. When the main camera has enabled PostEffects, the renderer draws the world
// into an image, then hands each effect (in component order) that image as `source`; the
// effect draws the next image, usually with Blit through a material whose shader reads the
// source as its main texture. The last effect draws to the screen, before the overlays.
//
// Subclasses (the game's glow pass) override OnRenderImage to set material parameters first.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class DrawList;
class Material;
class RenderTexture;
class ShaderRegistry;
class Texture;

/// Where a pass draws: the destination's draw list, its size, and the shaders to draw with.
/// Passes that work in steps (a glow blurs a smaller copy of the image) also get scratch images
/// from the renderer and draw into them at once.
struct PostEffectTarget {
  DrawList* list = nullptr;
  const ShaderRegistry* shaders = nullptr;
  const Material* defaultMaterial = nullptr;
  int width = 0, height = 0;
  /// The renderer's scratch image `index` at `w` x `h` (kept between frames and made again when
  /// the size changes; the pass sets its filter); unset where the renderer offers none (the
  /// software device).
  std::function<std::shared_ptr<RenderTexture>(int index, int w, int h)> temporary;
  /// Draws `source` through `material` over the whole of `image` now.
  std::function<void(const Texture& source, const Material* material, RenderTexture& image)> blitInto;

  /// Draws `source` over the whole destination through `material` (a plain copy when null).
  void Blit(const Texture& source, const Material* material) const;
  /// The scratch image, or null when there are none (or the size is below 1).
  std::shared_ptr<RenderTexture> Temporary(int index, int w, int h) const;
  /// Draws into a scratch image at once; false when the renderer cannot.
  bool BlitInto(const Texture& source, const Material* material, RenderTexture& image) const;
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

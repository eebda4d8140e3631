#pragma once
// PostEffect: a full-screen pass after its camera has drawn, as OnRenderImage is in the engines
// designers know. When the main camera has enabled PostEffects, the renderer draws the world
// into an image, then hands each effect (in component order) that image as `source`; the
// effect draws the next image, usually with Blit through a material whose shader reads the
// source as its main texture. The last effect draws to the screen, before the overlays.
//
// Subclasses override OnRenderImage to set material parameters first. A pass that only draws
// over the image (the game's glow adds a soft halo) says so with drawsOver and draws in
// OnRenderOver: when every effect of the camera does, the renderer draws the camera straight to
// the screen and the effects over it, with no full-screen image in between and no pass copying
// it (on a CPU OpenGL such as llvmpipe those cost more than the world itself). Such a pass works
// from a small copy of the image (ShrinkInto): the view drawn again into a small scratch image.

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
  /// The camera's view as drawn this frame, when the pass draws over it (null otherwise): what
  /// lies over its opaque backdrop tells a pass where the image has anything to change.
  const DrawList* view = nullptr;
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
  /// Draws the image the pass draws over into `image`, shrunk to its size: the camera's view
  /// drawn again small, or (after other passes) their image scaled down. Unset where the
  /// renderer offers no scratch images.
  std::function<void(RenderTexture& image)> shrinkInto;
  /// False when the renderer cannot.
  bool ShrinkInto(RenderTexture& image) const;
};

class PostEffect : public Component {
 public:
  WOBBLE_COMPONENT(PostEffect)

  /// The material the default pass draws through; null copies the image unchanged.
  std::shared_ptr<Material> material;

  /// Whether the pass only draws over the image (see the top of the file).
  virtual bool drawsOver() const { return false; }

  /// Draws `source` into `destination`. The default blits through `material`; for a pass that
  /// draws over, it copies `source` and calls OnRenderOver with a ShrinkInto that scales it down.
  virtual void OnRenderImage(const Texture& source, const PostEffectTarget& destination);
  /// Draws over the image already in `destination` (passes that draw over). Nothing by default.
  virtual void OnRenderOver(const PostEffectTarget& destination);
};

}  // namespace engine

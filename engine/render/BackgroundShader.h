#pragma once
// BackgroundShader ("Background"): the backdrop behind a level: a vertical gradient between
// "_Color2" (bottom) and "_Color1" (top) that deepens towards the edges into the darkened pair
// "_ColorDark2" / "_ColorDark1", a vignette towards "_VignetteColor", and fine grain whose
// strength is "_NoiseAlpha" (0 none, 1 full).
//
//   r      distance from the centre of the quad, 1 at its corners, divided by "_Zoom"
//   light  clamp01(("_Brightness" / 0.35) * (1 - 0.6 r^2))   1 = the bright gradient
//   vig    clamp01(r / "_VignetteFeather") ^ "_VignettePow", scaled by the vignette alpha
//   grain  each pixel darkened by up to 9% x "_NoiseAlpha", following the grey levels of
//          "_NoiseTex" (or a built-in tile of random grain), tiled at its size x "_Zoom"; the
//          gradient is lifted by the grain's mean so the grain does not darken the backdrop
//
// Drawn in one opaque pass over the pixels of its geometry's bounds (a quad facing the camera)
// that lie on the target: the gradient as vertex colours on a grid of 16 x 9 cells over the
// quad (within two levels of the formula), times one grain texture laid over those pixels,
// a texel per pixel. The game changes brightness and vignette every frame, so they stay in the
// vertex colours; the grain texture is made again only when the grain, the zoom or where the
// quad lies on the target changes. The pass tells the draw list it replaces every pixel it
// covers, so a renderer need not clear a target it fills.

#include <cstdint>
#include <memory>

#include "engine/render/Shader.h"

namespace engine {

class BackgroundShader : public Shader {
 public:
  BackgroundShader();
  ~BackgroundShader() override;
  void Draw(const ShaderInput& in, DrawList& out) const override;

  /// The colour at a point of the quad (uv in [0, 1], v up), before grain; tests and tools read
  /// it to know what the backdrop looks like.
  static Color Evaluate(const Material& m, Vector2 uv, float aspect);

 private:
  struct Params {
    Color top, bottom, darkTop, darkBottom, vignette;
    float brightness, zoom, feather, power;
  };
  /// Whole target pixels: [x0, x1) x [y0, y1).
  struct PixelArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool operator==(const PixelArea&) const = default;
  };
  /// What a grain texture over the pixels was made from.
  struct GrainKey {
    uint64_t source = 0, sourceRevision = 0;
    float strength = 0;
    float quadX = 0, quadY = 0;  // where the tiles start
    float tileWidth = 0, tileHeight = 0;
    PixelArea area;
    bool operator==(const GrainKey&) const = default;
  };
  struct GrainCover {
    GrainKey key;
    std::shared_ptr<Texture> texture;  // shared with the draw lists that use it
    uint64_t lastUse = 0;
  };

  static Params Read(const Material& m);
  static Color Evaluate(const Params& p, Vector2 uv, float aspect);
  /// "_NoiseTex", or the built-in tile of random grain.
  const Texture& GrainSource(const Texture* noise) const;
  /// The grain of `key` over its pixels as a multiplier texture, a texel per pixel: kept for the
  /// few backdrops drawn lately and made again only when what it shows changes.
  const std::shared_ptr<Texture>& GrainOver(const Texture& source, const GrainKey& key) const;
  static void FillGrain(const Texture& source, const GrainKey& key, Texture& out);
  static void AddGrid(const Params& params, const Rect& quad, const PixelArea& area, Color tint, DrawBatch& b);

  mutable std::unique_ptr<Texture> builtIn_;  // random grain, made on first use
  mutable GrainCover covers_[3];
  mutable uint64_t uses_ = 0;
};

}  // namespace engine

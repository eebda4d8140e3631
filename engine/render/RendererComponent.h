#pragma once
// RendererComponent: the base of everything drawn in the world (MeshRenderer, SpriteRenderer,
// VectorShape). It holds the material and the sorting order; the Renderer asks it each frame for
// its geometry and draws it through the main camera.
//
// Draw order: by sortingOrder (lower first), then by depth (larger z, farther from the camera,
// first), then in hierarchy order (depth-first, parents before children, earlier siblings first).
//
// Materials: sharedMaterial() is the asset the renderer was given, shared with every other
// renderer that uses it. material() makes a copy for this renderer alone on first access (and
// returns that copy from then on), so per-object changes leave the shared asset as it is.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class Material;
class Mesh;
class ShapeAtlas;
class Texture;

/// What a renderer hands the Renderer to draw this frame.
struct RenderGeometry {
  /// Set by the Renderer before it asks: how many target pixels one local unit of the object
  /// covers (shapes choose their detail and edge softening from it).
  float pixelsPerUnit = 0;
  /// Set by the Renderer: the object's axes lie along the target's (no turn but quarter turns,
  /// no shear, the same scale on both), so a texture drawn at exactly its size on screen may be
  /// sampled by nearest texel.
  bool squareToTarget = false;
  /// Set by the Renderer on accelerated devices: shapes may draw as one quad from it.
  ShapeAtlas* atlas = nullptr;
  const Mesh* mesh = nullptr;
  /// Multiplies every vertex colour (the sprite's or shape's colour).
  Color tint = Color::white();
  /// Overrides the material's "_MainTex" (a sprite's texture).
  const Texture* texture = nullptr;
  /// Applied in local space before the object's transform (sprite flips: -1).
  Vector2 localScale{1, 1};
  /// Set by a renderer whose texels land one on each pixel: the Renderer moves the geometry by
  /// less than a pixel so that this local point (a corner of a texel) falls on a pixel corner,
  /// and every pixel samples the middle of a texel.
  bool snapToPixels = false;
  Vector2 pixelCorner;
};

class RendererComponent : public Component {
 public:
  WOBBLE_COMPONENT(RendererComponent)

  /// Lower orders draw first (behind).
  int sortingOrder = 0;

  std::shared_ptr<Material> sharedMaterial() const { return sharedMaterial_; }
  /// Sets the shared material and drops this renderer's own copy, if any.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own copy of its material, made on first access (from the shared material,
  /// or a fresh "Default" one when there is none).
  Material* material();
  /// Gives this renderer its own material without copying.
  void SetMaterial(std::shared_ptr<Material> material);
  /// What draws: the renderer's own copy when it has one, else the shared material (may be null:
  /// the Renderer then uses its default).
  Material* drawMaterial() const;

  /// Fills `out` with this frame's geometry; false when there is nothing to draw.
  virtual bool GetGeometry(RenderGeometry& out) { return false; }

 private:
  std::shared_ptr<Material> sharedMaterial_;
  std::shared_ptr<Material> instance_;
};

}  // namespace engine

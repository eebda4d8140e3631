#pragma once
// Graphic: the base of everything the canvas draws (Image, Text, RichText). It owns the colour,
// the tint that buttons fade (multiplied into the colour, like a UI renderer's colour), an
// optional material, and whether the UI ray cast can hit it. The canvas calls Draw in hierarchy
// order: a depth-first walk, parents before children, later siblings on top.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class ImageAtlas;
class ShaderRegistry;
class ShapeAtlas;
class Texture;

/// The atlases an accelerated renderer lends the canvas (see ShapeAtlas and ImageAtlas).
struct CanvasAtlases {
  ShapeAtlas* shapes = nullptr;
  ImageAtlas* images = nullptr;
};

/// What a graphic needs to turn its rectangle into window pixels.
struct CanvasDrawContext {
  DrawList* list = nullptr;
  int screenWidth = 0, screenHeight = 0;  // window pixels; world y is flipped against this
  float scaleFactor = 1;                  // pixels per canvas unit of the root canvas
  /// The renderer's shaders, for graphics with a material; null draws them without it.
  const ShaderRegistry* shaders = nullptr;
  float time = 0;                         // frame clock, for shaders that move
  /// Set on accelerated devices: vector shapes may draw as one quad from it (see ShapeAtlas).
  ShapeAtlas* atlas = nullptr;
  /// Set on accelerated devices: texts drawn a texel per pixel and images with a small filtered
  /// sprite take their texels from it.
  ImageAtlas* images = nullptr;
};

class Graphic : public Component {
 public:
  WOBBLE_COMPONENT(Graphic)

  /// The graphic's own colour.
  Color color{1, 1, 1, 1};
  /// Hit by the UI ray cast (and so able to receive pointer presses and block those below).
  bool raycastTarget = true;
  /// Optional; null draws with the graphic's default look.
  std::shared_ptr<Material> material;

  /// Multiplies the colour at draw time; buttons fade it without touching `color`.
  Color tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  RectTransform* rectTransform() const;
  /// The root canvas above this graphic, or null.
  Canvas* canvas() const;

  /// Appends this graphic's triangles; `alpha` is the product of the canvas groups above.
  virtual void Draw(const CanvasDrawContext& context, float alpha) {}
  /// True when the world point (screen pixels under a root canvas) is on this graphic.
  virtual bool Raycast(Vector2 worldPoint) const;

 protected:
  /// The colour vertices get: colour x tint x group alpha.
  Color32 VertexColor(const Color& base, float alpha) const;
  /// A quad over `local` (in this graphic's RectTransform space) with texture coordinates `uv`
  /// (u right, v down across the texture).
  void AddQuad(const CanvasDrawContext& context, const Rect& local, Color32 color, const Texture* texture,
               const Rect& uv = Rect{0, 0, 1, 1}) const;

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace engine

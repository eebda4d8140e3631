#pragma once
// UIShape: a vector shape drawn on the canvas, filling its UI rectangle: rounded panels and
// buttons, stars, rings, arrows and the parts of icons, sharp at every window size. The shape
// is meshed in canvas units with about one pixel of soft edge, and meshed again only when a
// field, the rectangle or its size on screen (in quarter-octave steps) changes; colour, tint,
// group alpha and moves apply at draw time. On accelerated devices it is drawn as one quad from
// the renderer's ShapeAtlas instead of its triangles.
//
// How the rectangle sizes each kind: RoundedBox fills it; Circle, Ring, Arc, regular Polygon and
// Star take the radius half its shorter side (inner radii as a fraction of that); Arrow points
// along +x with the rectangle's width as its length and its height as the head's width; a
// Polygon with `points` uses them as they are, in canvas units around the rectangle's centre.
// Angles are degrees, 0 on +y, growing clockwise. The graphic's material is not used: a shape
// draws in its colours alone.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ShapeAtlas.h"
#include "engine/render/ShapeMesher.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Mesh;
}

namespace game {

class UIShape : public engine::Graphic {
 public:
  WOBBLE_COMPONENT(UIShape)
  UIShape();
  ~UIShape() override;

  engine::ShapeKind shape = engine::ShapeKind::RoundedBox;
  /// The shape's own colour. The graphic's `color` (what code fades, white by default) and the
  /// tint multiply it, so a star faded in as "white with alpha a" keeps its gold.
  engine::Color shapeColor{1, 1, 1, 1};
  /// RoundedBox: canvas units.
  float cornerRadius = 24;
  /// Ring, Arc: inner edge; Star: inner corners; a fraction of the outer radius.
  float innerRatio = 0.5f;
  /// Arc: where it starts and how far it runs; Polygon, Star: the first corner.
  float startAngle = 0;
  float arcAngle = 90;
  bool roundCaps = false;
  /// Regular Polygon: corners; Star: tips.
  int sides = 5;
  /// Polygon outline in canvas units around the rectangle's centre; empty for a regular one.
  std::vector<engine::Vector2> points;
  /// Arrow: the shaft's width as a fraction of the rectangle's height, the head's length as a
  /// fraction of its width.
  float shaftRatio = 0.35f;
  float headRatio = 0.45f;
  /// > 0: only an outline band this wide, canvas units (Circle, RoundedBox, Polygon, Star).
  float lineWidth = 0;
  /// A fading band this wide outside the outline (a glow), canvas units.
  float softEdge = 0;

  void Draw(const engine::CanvasDrawContext& context, float alpha) override;

  /// The description meshed for the current rectangle at `pixelsPerUnit` pixels per canvas unit.
  engine::ShapeDesc Describe(float pixelsPerUnit) const;
  /// How many times the mesh was built (tests).
  int buildCount() const { return buildCount_; }

 private:
  const engine::Mesh& MeshFor(float pixelsPerUnit);
  /// Draws the shape as one quad from the atlas; false when it has no entry there.
  bool DrawFromAtlas(const engine::CanvasDrawContext& context, engine::ShapeAtlas& atlas, const engine::Affine2D& m,
                     engine::Vector2 centre, float scale, engine::Color32 color);

  std::unique_ptr<engine::Mesh> mesh_;
  engine::ShapeDesc built_;
  bool hasMesh_ = false;
  int buildCount_ = 0;
  const engine::ShapeAtlas::Entry* atlasEntry_ = nullptr;  // valid while the generation holds
  uint64_t atlasGeneration_ = 0;
  engine::ShapeDesc atlasDesc_;
};

}  // namespace game

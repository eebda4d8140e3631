#pragma once
// VectorShape: a shape drawn from a few numbers (see ShapeMesher for what each field means per
// shape), so icons and decorations stay sharp at any size and every part of an icon is its own
// object that can be animated. The mesh is rebuilt only when a shape field changes, or when its
// size on screen changes by more than about a fifth (detail and the anti-aliased edge follow
// the size in pixels; the longer axis counts, and the mesh of the size before is kept, so a shape
// going back and forth between two sizes, as an eye's blink, swaps them); `color` and moves apply
// at draw time and never rebuild it. Draws through
// its material like any renderer ("Default" when it has none); without a material of its own,
// an accelerated renderer draws it as one quad from the ShapeAtlas (sampled by nearest texel at
// exactly its size on screen while it stays square to the view and keeps that size).

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/ShapeMesher.h"

namespace engine {

class Mesh;

class VectorShape : public RendererComponent {
 public:
  WOBBLE_COMPONENT(VectorShape)
  VectorShape();
  ~VectorShape() override;

  ShapeKind shape = ShapeKind::Circle;
  Color color = Color::white();
  Vector2 size{1, 1};
  float radius = 0.5f;
  float innerRadius = 0.25f;
  float startAngle = 0;
  float arcAngle = 90;
  bool roundCaps = false;
  float cornerRadius = 0.1f;
  int sides = 5;
  std::vector<Vector2> points;
  float shaftWidth = 0.3f;
  float headLength = 0.4f;
  float lineWidth = 0;
  float softEdge = 0;
  int segments = 0;
  /// Softens the outline over about one pixel, so edges do not stair-step (a softEdge wider than
  /// that wins).
  bool antialiasing = true;

  /// The current mesh (rebuilt first when a field changed) for a size on screen in pixels per
  /// unit (0: unknown).
  const Mesh& mesh(float pixelsPerUnit = 0);
  /// How many times the mesh has been built (diagnostics, tests).
  int buildCount() const { return buildCount_; }

  bool GetGeometry(RenderGeometry& out) override;

 private:
  // What a mesh or an atlas quad was made from: the description, and the inputs that led to it.
  struct Snapshot {
    ShapeDesc desc;
    float softEdge = 0;  // the field as set (desc holds the softness used)
    int bucket = 0;
    bool antialiasing = true;
    bool valid = false;
  };
  Snapshot Take(int bucket) const;
  bool Matches(const Snapshot& s, int bucket) const;
  bool UpdateQuad(ShapeAtlas& atlas, int bucket);
  int BucketFor(float pixelsPerUnit);
  int ExactStepFor(float pixelsPerUnit);

  std::shared_ptr<Mesh> mesh_;
  Snapshot meshFrom_;
  // The mesh before the last rebuild, kept so a shape that goes back and forth between two sizes
  // on screen (an eye's blink) swaps them rather than building each again.
  std::shared_ptr<Mesh> previousMesh_;
  Snapshot previousFrom_;
  int buildCount_ = 0;
  std::shared_ptr<Mesh> quad_;  // the atlas quad
  Snapshot quadFrom_;
  uint64_t quadGeneration_ = 0;
  bool quadUsable_ = false;
  Vector2 atlasCorner_;  // a texel corner of the quad's entry, in local units
  float bucketPixelsPerUnit_ = 0;  // the size on screen bucket_ was worked out for
  int bucket_ = 0;
  float exactPixelsPerUnit_ = 0;  // likewise for exactStep_
  int exactStep_ = 0;
  float atlasPixelsPerUnit_ = -1;  // the size on screen the atlas was last asked for
};

}  // namespace engine

#pragma once
// VectorShape: a shape drawn from a few numbers (see ShapeMesher for what each field means per
// shape), so icons and decorations stay sharp at any size and every part of an icon is its own
// object that can be animated. The mesh is rebuilt only when a shape field changes; `color`
// (and the transform) apply at draw time and never rebuild it. Draws through its material like
// any renderer ("Default" when it has none).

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

  /// The current mesh (rebuilt first when a field changed).
  const Mesh& mesh();
  /// How many times the mesh has been built (diagnostics, tests).
  int buildCount() const { return buildCount_; }

  bool GetGeometry(RenderGeometry& out) override;

 private:
  ShapeDesc Describe() const;

  std::shared_ptr<Mesh> mesh_;
  ShapeDesc built_;
  bool hasBuilt_ = false;
  int buildCount_ = 0;
};

}  // namespace engine

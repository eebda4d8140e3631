#include "engine/render/VectorShape.h"

#include "engine/render/Mesh.h"

namespace engine {

VectorShape::VectorShape() : mesh_(std::make_shared<Mesh>("VectorShape")) {}
VectorShape::~VectorShape() = default;

ShapeDesc VectorShape::Describe() const {
  ShapeDesc d;
  d.shape = shape;
  d.size = size;
  d.radius = radius;
  d.innerRadius = innerRadius;
  d.startAngle = startAngle;
  d.arcAngle = arcAngle;
  d.roundCaps = roundCaps;
  d.cornerRadius = cornerRadius;
  d.sides = sides;
  d.points = points;
  d.shaftWidth = shaftWidth;
  d.headLength = headLength;
  d.lineWidth = lineWidth;
  d.softEdge = softEdge;
  d.segments = segments;
  return d;
}

const Mesh& VectorShape::mesh() {
  // Compare field by field before building a description, so an unchanged shape costs no copy.
  const bool same = hasBuilt_ && built_.shape == shape && built_.size == size && built_.radius == radius &&
                    built_.innerRadius == innerRadius && built_.startAngle == startAngle &&
                    built_.arcAngle == arcAngle && built_.roundCaps == roundCaps &&
                    built_.cornerRadius == cornerRadius && built_.sides == sides && built_.points == points &&
                    built_.shaftWidth == shaftWidth && built_.headLength == headLength &&
                    built_.lineWidth == lineWidth && built_.softEdge == softEdge && built_.segments == segments;
  if (!same) {
    built_ = Describe();
    ShapeMesher::Build(built_, *mesh_);
    hasBuilt_ = true;
    ++buildCount_;
  }
  return *mesh_;
}

bool VectorShape::GetGeometry(RenderGeometry& out) {
  out.mesh = &mesh();
  out.tint = color;
  return out.mesh->vertexCount() > 0;
}

}  // namespace engine

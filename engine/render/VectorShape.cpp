#include "engine/render/VectorShape.h"

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/ShapeAtlas.h"

namespace engine {

namespace {
// Sizes on screen in steps of a quarter octave (about 19%): an animated scale rebuilds the mesh
// a few times, not every frame.
constexpr float kStepsPerOctave = 4.0f;
constexpr float kAntialiasPixels = 1.0f;

// Atlas entries of shapes square to the view are drawn at their size on screen to within 0.14 %
// (steps of 1/256 octave, numbered from kExactFirst up), so a texel lands on a pixel: across the
// largest entry the texels drift less than half a pixel from the pixels.
constexpr float kExactStepsPerOctave = 256.0f;
constexpr int kExactFirst = 1 << 20;

int BucketOf(float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0.0f)) return 0;  // 0 stays "unknown"
  return 1001 + static_cast<int>(std::lround(std::log2(pixelsPerUnit) * kStepsPerOctave));
}
int ExactStepOf(float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0.0f)) return 0;
  return kExactFirst + static_cast<int>(std::lround(std::log2(pixelsPerUnit) * kExactStepsPerOctave));
}
float PixelsPerUnitOf(int bucket) {
  if (bucket == 0) return 0.0f;
  if (bucket >= kExactFirst) return std::exp2(static_cast<float>(bucket - kExactFirst) / kExactStepsPerOctave);
  return std::exp2(static_cast<float>(bucket - 1001) / kStepsPerOctave);
}
}  // namespace

VectorShape::VectorShape() : mesh_(std::make_shared<Mesh>("VectorShape")) {}
VectorShape::~VectorShape() = default;

VectorShape::Snapshot VectorShape::Take(int bucket) const {
  Snapshot s;
  ShapeDesc& d = s.desc;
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
  d.pixelsPerUnit = PixelsPerUnitOf(bucket);
  if (antialiasing && d.pixelsPerUnit > 0.0f) d.softEdge = std::max(softEdge, kAntialiasPixels / d.pixelsPerUnit);
  s.softEdge = softEdge;
  s.bucket = bucket;
  s.antialiasing = antialiasing;
  s.valid = true;
  return s;
}

bool VectorShape::Matches(const Snapshot& s, int bucket) const {
  // Field by field, so an unchanged shape costs no copy of its description.
  const ShapeDesc& d = s.desc;
  return s.valid && s.bucket == bucket && s.antialiasing == antialiasing && s.softEdge == softEdge &&
         d.shape == shape && d.size == size && d.radius == radius && d.innerRadius == innerRadius &&
         d.startAngle == startAngle && d.arcAngle == arcAngle && d.roundCaps == roundCaps &&
         d.cornerRadius == cornerRadius && d.sides == sides && d.points == points && d.shaftWidth == shaftWidth &&
         d.headLength == headLength && d.lineWidth == lineWidth && d.segments == segments;
}

const Mesh& VectorShape::mesh(float pixelsPerUnit) {
  const int bucket = BucketFor(pixelsPerUnit);
  if (Matches(meshFrom_, bucket)) return *mesh_;
  std::swap(mesh_, previousMesh_);
  std::swap(meshFrom_, previousFrom_);
  if (!mesh_) mesh_ = std::make_shared<Mesh>("VectorShape");
  if (!Matches(meshFrom_, bucket)) {
    meshFrom_ = Take(bucket);
    ShapeMesher::Build(meshFrom_.desc, *mesh_);
    ++buildCount_;
  }
  return *mesh_;
}

bool VectorShape::UpdateQuad(ShapeAtlas& atlas, int bucket) {
  if (quadGeneration_ == atlas.generation() && Matches(quadFrom_, bucket)) return quadUsable_;
  quadFrom_ = Take(bucket);
  quadGeneration_ = atlas.generation();
  const ShapeAtlas::Entry* e = atlas.Find(quadFrom_.desc);
  quadGeneration_ = atlas.generation();  // finding may have started the atlas over
  quadUsable_ = e != nullptr;
  if (!quadUsable_) return false;
  if (!quad_) {
    quad_ = std::make_shared<Mesh>("VectorShapeQuad");
    quad_->SetTriangles({0, 1, 2, 0, 2, 3});
  }
  quad_->SetVertices({{e->localMin.x, e->localMax.y, 0}, {e->localMax.x, e->localMax.y, 0},
                      {e->localMax.x, e->localMin.y, 0}, {e->localMin.x, e->localMin.y, 0}});
  // Mesh coordinates keep v up; the atlas rectangle is in draw-list coordinates (v down).
  atlasCorner_ = e->texelCorner;
  const Rect& r = e->uv;
  quad_->SetUV({{r.xMin(), 1 - r.yMin()}, {r.xMax(), 1 - r.yMin()}, {r.xMax(), 1 - r.yMax()}, {r.xMin(), 1 - r.yMax()}});
  return true;
}

int VectorShape::BucketFor(float pixelsPerUnit) {
  // Most shapes keep their size on screen from frame to frame: skip the logarithm then.
  if (pixelsPerUnit != bucketPixelsPerUnit_) {
    bucketPixelsPerUnit_ = pixelsPerUnit;
    bucket_ = BucketOf(pixelsPerUnit);
  }
  return bucket_;
}

int VectorShape::ExactStepFor(float pixelsPerUnit) {
  if (pixelsPerUnit != exactPixelsPerUnit_) {
    exactPixelsPerUnit_ = pixelsPerUnit;
    exactStep_ = ExactStepOf(pixelsPerUnit);
  }
  return exactStep_;
}

bool VectorShape::GetGeometry(RenderGeometry& out) {
  out.tint = color;
  if (out.atlas && !drawMaterial()) {
    // A shape that keeps the view's axes and its size on screen from one frame to the next gets
    // an entry at exactly that size, sampled by nearest texel: crisp, and cheaper to fill. While
    // it turns or its size changes it uses the quarter-octave entries, filtered.
    const bool steady = out.pixelsPerUnit == atlasPixelsPerUnit_;
    atlasPixelsPerUnit_ = out.pixelsPerUnit;
    const bool exact = out.squareToTarget && steady;
    if (UpdateQuad(*out.atlas, exact ? ExactStepFor(out.pixelsPerUnit) : BucketFor(out.pixelsPerUnit))) {
      out.mesh = quad_.get();
      out.texture = exact ? &out.atlas->pointTexture() : &out.atlas->texture();
      out.snapToPixels = exact;
      out.pixelCorner = atlasCorner_;
      return true;
    }
  }
  out.mesh = &mesh(out.pixelsPerUnit);
  return out.mesh->vertexCount() > 0;
}

}  // namespace engine

/*
 * Turns the component's fields and rectangle into a shape description and appends the result to
 * the canvas draw list. Draw works out tint and scale, tries DrawFromAtlas first, and falls back
 * to the triangles from MeshFor when that returns false. Both paths call Describe at a quantised
 * scale and compare the answer with the one they last used, so the mesh and the atlas entry are
 * cached separately. Colour and position stay out of the description and are applied as vertices
 * are appended.
 */
#include "game/menus/UIShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::ShapeKind;
using engine::Vector2;

namespace {
// Sizes on screen in quarter-octave steps: a screen that grows while it fades in re-meshes its
// shapes a few times, not every frame.
float QuantisedPixelsPerUnit(float pixelsPerUnit) {
  // The negated test catches NaN as well as zero and negative scales, none of which has a usable
  // logarithm. For a scale of 3, log2 is 1.585, times 4 is 6.34, rounded to 6, so the result is
  // 2^1.5, about 2.83.
  if (!(pixelsPerUnit > 0.0f)) return 1.0f;
  return std::exp2(std::round(std::log2(pixelsPerUnit) * 4.0f) / 4.0f);
}
}  // namespace

void UIShape::Reflect(engine::TypeBuilder<UIShape>& t) {
  t.Field("shape", &UIShape::shape)
      .Field("shapeColor", &UIShape::shapeColor)
      .Field("cornerRadius", &UIShape::cornerRadius).Limits(0, 10000)
      .Field("innerRatio", &UIShape::innerRatio).Limits(0, 1)
      .Field("startAngle", &UIShape::startAngle).Limits(-1e6, 1e6)
      .Field("arcAngle", &UIShape::arcAngle).Limits(-1e6, 1e6)
      .Field("roundCaps", &UIShape::roundCaps)
      .Field("sides", &UIShape::sides).Limits(3, 256)
      .Field("points", &UIShape::points).Limits(-1e5, 1e5).MaxCount(512)
      .Field("shaftRatio", &UIShape::shaftRatio).Limits(0, 1)
      .Field("headRatio", &UIShape::headRatio).Limits(0, 1)
      .Field("lineWidth", &UIShape::lineWidth).Limits(0, 10000)
      .Field("softEdge", &UIShape::softEdge).Limits(0, 10000);
}

UIShape::UIShape() : mesh_(std::make_unique<engine::Mesh>("UIShape")) {}
// Defined here because the header only forward-declares engine::Mesh, and the unique_ptr needs the
// complete type to delete it.
UIShape::~UIShape() = default;

engine::ShapeDesc UIShape::Describe(float pixelsPerUnit) const {
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect r = rt ? rt->rect() : engine::Rect{};
  // A negative width or height is measured like a positive one. A 200 by 100 rectangle with the
  // default ratios gives radius 50, inner radius 25, shaft width 35 and head length 90.
  const float w = std::fabs(r.width), h = std::fabs(r.height);
  const float radius = 0.5f * std::min(w, h);
  engine::ShapeDesc d;
  d.shape = shape;
  d.size = {w, h};
  d.radius = radius;
  d.innerRadius = radius * innerRatio;
  d.startAngle = startAngle;
  d.arcAngle = arcAngle;
  d.roundCaps = roundCaps;
  d.cornerRadius = cornerRadius;
  d.sides = sides;
  d.points = points;
  d.shaftWidth = h * shaftRatio;
  d.headLength = w * headRatio;
  d.lineWidth = lineWidth;
  d.pixelsPerUnit = pixelsPerUnit;
  // About one pixel of fading edge keeps outlines smooth; a wider glow wins.
  d.softEdge = std::max(softEdge, 1.0f / pixelsPerUnit);
  return d;
}

const engine::Mesh& UIShape::MeshFor(float pixelsPerUnit) {
  const engine::ShapeDesc d = Describe(QuantisedPixelsPerUnit(pixelsPerUnit));
  // The flag forces the first build even if the first description happens to equal the
  // default-constructed built_. A rebuild reuses the same Mesh object, so a returned reference
  // shows the new shape after the next build.
  if (!hasMesh_ || !(d == built_)) {
    engine::ShapeMesher::Build(d, *mesh_);
    built_ = d;
    hasMesh_ = true;
    ++buildCount_;
  }
  return *mesh_;
}

void UIShape::Draw(const engine::CanvasDrawContext& context, float alpha) {
  engine::RectTransform* rt = rectTransform();
  if (!rt) return;
  const engine::Color32 base = VertexColor(shapeColor * color, alpha);
  // A fully faded shape leaves before any meshing or atlas lookup.
  if (base.a == 0) return;
  const engine::Affine2D m = transform()->localToWorldMatrix();
  // Pixels per canvas unit where the shape is drawn: world units below the canvas are pixels.
  const float scale = std::sqrt(std::fabs(m.Determinant()));
  const Vector2 centre = rt->rect().center();
  if (context.atlas && DrawFromAtlas(context, *context.atlas, m, centre, scale, base)) return;
  const engine::Mesh& mesh = MeshFor(scale);
  const auto& vertices = mesh.vertices();
  const auto& colors = mesh.colors();
  if (vertices.empty()) return;
  engine::DrawBatch& batch = context.list->BatchFor(nullptr, engine::BlendMode::Blend);
  // The batch may already hold other graphics' vertices, so this mesh's indices are shifted by the
  // count found before appending.
  const int first = static_cast<int>(batch.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector2 p = m.MultiplyPoint(Vector2(vertices[i].x + centre.x, vertices[i].y + centre.y));
    engine::Color32 c = base;
    // Only alpha is taken from the mesh: it carries the soft edge, while the hue comes from base.
    // With base alpha 200 and mesh alpha 0.5 the vertex gets 100.
    if (i < colors.size()) c.a = static_cast<uint8_t>(std::lround(base.a * engine::Mathf::Clamp01(colors[i].a)));
    batch.vertices.push_back({p.x, context.screenHeight - p.y, c, 0, 0});
  }
  for (int index : mesh.triangles()) batch.indices.push_back(first + index);
}

bool UIShape::DrawFromAtlas(const engine::CanvasDrawContext& context, engine::ShapeAtlas& atlas,
                            const engine::Affine2D& m, Vector2 centre, float scale, engine::Color32 color) {
  const engine::ShapeDesc d = Describe(QuantisedPixelsPerUnit(scale));
  // The entry pointer belongs to the atlas, so it is looked up again once the generation differs.
  // A null entry is looked up on every draw, which gives a shape that was refused earlier another
  // chance.
  if (!atlasEntry_ || atlasGeneration_ != atlas.generation() || !(d == atlasDesc_)) {
    atlasEntry_ = atlas.Find(d);
    atlasGeneration_ = atlas.generation();  // finding may have started the atlas over
    atlasDesc_ = d;
  }
  if (!atlasEntry_) return false;  // too large, or the atlas is full this frame: triangles
  const engine::ShapeAtlas::Entry& e = *atlasEntry_;
  // The quad's corners, and the atlas texels on them (v runs down, local y up).
  const Vector2 corners[4] = {{e.localMin.x, e.localMax.y}, {e.localMax.x, e.localMax.y},
                              {e.localMax.x, e.localMin.y}, {e.localMin.x, e.localMin.y}};
  const Vector2 texels[4] = {{e.uv.xMin(), e.uv.yMin()}, {e.uv.xMax(), e.uv.yMin()}, {e.uv.xMax(), e.uv.yMax()},
                             {e.uv.xMin(), e.uv.yMax()}};
  engine::DrawBatch& batch = context.list->BatchFor(&atlas.texture(), engine::BlendMode::Blend);
  const int first = static_cast<int>(batch.vertices.size());
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = m.MultiplyPoint(corners[i] + centre);
    batch.vertices.push_back({p.x, context.screenHeight - p.y, color, texels[i].x, texels[i].y});
  }
  // Two triangles share the diagonal from corner 0 to corner 2.
  for (int k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(first + k);
  return true;
}

}  // namespace game

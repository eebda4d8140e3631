/*
 * Gives canvas graphics their shared helpers: finding the canvas above, hit testing against the
 * rectangle, mixing the vertex colour and appending a textured quad to the draw list. Quad corners
 * go to world space and are then flipped, since world y runs up and window y down.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  // There is no early exit: a find higher up replaces a nearer one, so the topmost canvas wins.
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (Canvas* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

bool Graphic::Raycast(Vector2 worldPoint) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsWorldPoint(worldPoint);
}

Color32 Graphic::VertexColor(const Color& base, float alpha) const {
  Color c = base * tint_;
  c.a *= alpha;
  return Color32::From(c);
}

void Graphic::AddQuad(const CanvasDrawContext& context, const Rect& local, Color32 color, const Texture* texture,
                      const Rect& uv) const {
  Affine2D m = transform()->localToWorldMatrix();
  const Vector2 corners[4] = {{local.xMin(), local.yMax()}, {local.xMax(), local.yMax()},
                              {local.xMax(), local.yMin()}, {local.xMin(), local.yMin()}};
  const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()},
                          {uv.xMin(), uv.yMax()}};
  DrawBatch& batch = context.list->BatchFor(texture, BlendMode::Blend);
  int base = static_cast<int>(batch.vertices.size());
  for (int i = 0; i < 4; ++i) {
    Vector2 w = m.MultiplyPoint(corners[i]);
    batch.vertices.push_back({w.x, context.screenHeight - w.y, color, uvs[i].x, uvs[i].y});
  }
  // Two triangles share the diagonal 0-2. Indices start after the vertices already in the batch:
  // with 8 there, they are 8, 9, 10, 8, 10, 11.
  for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
}

}  // namespace engine

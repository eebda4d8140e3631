#include "engine/ui/Image.h"

#include "engine/render/ImageAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Larger sprites keep their own textures: the atlas is for many small images, mostly texts.
constexpr int kAtlasSpriteSide = 256;
}  // namespace

Rect Image::DrawRect() const {
  Rect r = rectTransform()->rect();
  if (!preserveAspect || !sprite || sprite->rect().height <= 0 || r.height <= 0) return r;
  float spriteAspect = sprite->rect().width / sprite->rect().height;
  if (r.width / r.height > spriteAspect) {
    float w = r.height * spriteAspect;
    return {r.center().x - w * 0.5f, r.y, w, r.height};
  }
  float h = r.width / spriteAspect;
  return {r.x, r.center().y - h * 0.5f, r.width, h};
}

void Image::Draw(const CanvasDrawContext& context, float alpha) {
  if (!rectTransform()) return;
  Rect local = DrawRect();
  if (material && context.shaders) {
    DrawWithMaterial(context, local, alpha);
    return;
  }
  Color32 c = VertexColor(color, alpha);
  // Invisible images still take presses (a popup's dimming cover starts clear); drawing them
  // would only cost fill.
  if (c.a == 0) return;
  const Texture* texture = sprite ? sprite->texture() : nullptr;
  Rect uv = sprite ? sprite->textureRect() : Rect{0, 0, 1, 1};
  // A small filtered sprite draws from the canvas's image atlas, in one batch with the others.
  if (texture && context.images && texture->filterMode == FilterMode::Bilinear &&
      texture->width() <= kAtlasSpriteSide && texture->height() <= kAtlasSpriteSide)
    if (const ImageAtlas::Entry* e = context.images->Find(*texture)) {
      const Rect& a = e->uv;
      uv = {a.x + uv.x * a.width, a.y + uv.y * a.height, uv.width * a.width, uv.height * a.height};
      texture = &context.images->texture();
    }
  AddQuad(context, local, c, texture, uv);
}

void Image::DrawWithMaterial(const CanvasDrawContext& context, const Rect& local, float alpha) const {
  Affine2D m = transform()->localToWorldMatrix();
  // Corners lower-left, upper-left, upper-right, lower-right, in window pixels (y down).
  const Vector2 corners[4] = {{local.xMin(), local.yMin()}, {local.xMin(), local.yMax()},
                              {local.xMax(), local.yMax()}, {local.xMax(), local.yMin()}};
  Vector3 positions[4];
  for (int i = 0; i < 4; ++i) {
    Vector2 w = m.MultiplyPoint(corners[i]);
    positions[i] = {w.x, context.screenHeight - w.y, 0};
  }
  // Shaders take image coordinates with v up; the sprite's region is given v down.
  Rect region = sprite ? sprite->textureRect() : Rect{0, 0, 1, 1};
  float vBottom = 1 - region.yMax(), vTop = 1 - region.yMin();
  const Vector2 uv[4] = {{region.xMin(), vBottom}, {region.xMin(), vTop}, {region.xMax(), vTop}, {region.xMax(), vBottom}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};

  ShaderInput in;
  in.material = material.get();
  in.positions = positions;
  in.vertexCount = 4;
  in.indices = kIndices;
  in.indexCount = 6;
  in.uv = uv;
  Color t = color * tint();
  t.a *= alpha;
  in.tint = t;
  in.mainTexture = sprite ? sprite->texture() : nullptr;
  in.targetWidth = context.screenWidth;
  in.targetHeight = context.screenHeight;
  in.time = context.time;
  context.shaders->Draw(in, *context.list);
}

}  // namespace engine

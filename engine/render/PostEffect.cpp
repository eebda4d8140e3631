/*
 * Queues full-target quads for post passes and passes scratch-image work on to callbacks that may
 * be unset, reporting that as null or false. OnRenderImage either blits through the effect's
 * material or, for a pass that draws over, copies the source first and then calls OnRenderOver.
 */
#include "engine/render/PostEffect.h"

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderRegistry.h"

namespace engine {

void PostEffectTarget::Blit(const Texture& source, const Material* m) const {
  if (!list || !shaders || width <= 0 || height <= 0) return;
  // Null selects the default material, which is how OnRenderImage asks for a plain copy.
  if (!m) m = defaultMaterial;
  if (!m) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A full-target quad in pixels; texture coordinates keep v up, as meshes do.
  const Vector3 positions[4] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
  // Pixel y grows downward while v grows upward, so the corners at y = 0 take v = 1.
  const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  ShaderInput in;
  in.material = m;
  in.positions = positions;
  in.vertexCount = 4;
  in.indices = indices;
  in.indexCount = 6;
  in.uv = uv;
  in.mainTexture = &source;
  in.targetWidth = width;
  in.targetHeight = height;
  shaders->Draw(in, *list);
}

std::shared_ptr<RenderTexture> PostEffectTarget::Temporary(int index, int w, int h) const {
  if (!temporary || w < 1 || h < 1) return nullptr;
  return temporary(index, w, h);
}

bool PostEffectTarget::BlitInto(const Texture& source, const Material* material, RenderTexture& image) const {
  if (!blitInto) return false;
  blitInto(source, material, image);
  return true;
}

bool PostEffectTarget::ShrinkInto(RenderTexture& image) const {
  if (!shrinkInto) return false;
  shrinkInto(image);
  return true;
}

void PostEffect::OnRenderImage(const Texture& source, const PostEffectTarget& destination) {
  if (!drawsOver()) {
    destination.Blit(source, material.get());
    return;
  }
  // The copy must come first, since OnRenderOver adds to what is already there.
  destination.Blit(source, nullptr);
  PostEffectTarget over = destination;
  // The lambda holds references to both parameters, so it is valid only during this call.
  if (destination.blitInto)
    over.shrinkInto = [&destination, &source](RenderTexture& image) { destination.BlitInto(source, nullptr, image); };
  OnRenderOver(over);
}

void PostEffect::OnRenderOver(const PostEffectTarget&) {}

}  // namespace engine

/*
 * Renders an effector kind's template to a sprite and caches the result by type. SpriteOf answers
 * from the cache slot, and on a miss finds the prefab, hands its "Body" child to Bake and wraps
 * the returned texture in a sprite. Bake collects the shapes in order, clears a pixel buffer and
 * has DrawShape rasterize each mesh in root's frame. A failed attempt leaves the slot empty, so
 * the next call tries again.
 */
#include "game/effectors/EffectorIcon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorShape.h"
#include "game/core/Data.h"

namespace game {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

std::array<std::shared_ptr<engine::Sprite>, Effector::kTypeCount> EffectorIcon::cache_;

void EffectorIcon::ResetStatics() { cache_ = {}; }

std::shared_ptr<engine::Sprite> EffectorIcon::SpriteOf(Effector::Type type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= Effector::kTypeCount) return nullptr;
  // Held by reference, so assigning `slot` at the end fills the cache entry itself.
  std::shared_ptr<engine::Sprite>& slot = cache_[static_cast<size_t>(index)];
  if (slot) return slot;
  const std::string key = std::string("Effector_") + Effector::TypeName(type);
  const engine::GameObject* original = Data::FindPrefab(key);
  if (!original) return nullptr;
  const engine::GameObject* body = original->FindChild("Body");
  if (!body) {
    engine::Log::ErrorOnce("EffectorIcon." + key, "EffectorIcon: the template " + key + " has no child \"Body\"");
    return nullptr;
  }
  std::shared_ptr<engine::Texture> texture = Bake(body, kPixels, kExtent);
  if (!texture) return nullptr;
  texture->name = "Icon_" + key;
  // 160 / 1.3, about 123 pixels per unit, is the scale Bake drew at, and the centre pivot matches
  // Bake placing root's origin mid-image.
  slot = engine::Sprite::Create(texture, {0.5f, 0.5f}, static_cast<float>(kPixels) / kExtent);
  return slot;
}

namespace {

// Drawing order as the world renderer keeps it: sorting order, then hierarchy.
std::vector<engine::VectorShape*> ShapesInOrder(const engine::GameObject* root) {
  std::vector<engine::VectorShape*> shapes = root->GetComponentsInChildren<engine::VectorShape>(false);
  std::erase_if(shapes, [](const engine::VectorShape* s) { return !s->enabled(); });
  // Must stay stable: shapes of equal sortingOrder keep their gathered order, so A, B, C with
  // orders 1, 0, 1 are drawn B, A, C.
  std::stable_sort(shapes.begin(), shapes.end(), [](const engine::VectorShape* a, const engine::VectorShape* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return shapes;
}

void DrawShape(engine::VectorShape& shape, const engine::Affine2D& toRoot, float pixelsPerUnit, float extent,
               const engine::SoftwareRasterizer::Target& target) {
  // The determinant is an area factor, so its root is the length scale: doubling both axes gives
  // 4, hence 2. A mirrored shape has a negative determinant, which would make the root NaN without
  // fabs.
  const float scale = std::sqrt(std::fabs(toRoot.Determinant()));
  const engine::Mesh& mesh = shape.mesh(pixelsPerUnit * scale);
  const std::vector<Vector3>& vertices = mesh.vertices();
  const std::vector<Color>& colors = mesh.colors();
  const bool hasColors = mesh.HasChannel(colors.size());
  std::vector<engine::DrawVertex> out(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector2 p = toRoot.MultiplyPoint(Vector2(vertices[i]));
    // Moves the origin to the image centre and turns y downwards. With 160 pixels over 1.3 units,
    // (0, 0) lands on (80, 80) and (0.65, 0.65) on (160, 0).
    out[i].x = (p.x + extent * 0.5f) * pixelsPerUnit;
    out[i].y = (extent * 0.5f - p.y) * pixelsPerUnit;
    out[i].color = Color32::From(hasColors ? shape.color * colors[i] : shape.color);
  }
  const std::vector<int>& triangles = mesh.triangles();
  if (out.empty() || triangles.empty() || !mesh.TriangleError().empty()) return;
  engine::SoftwareRasterizer::DrawTriangles(target, out.data(), static_cast<int>(out.size()), triangles.data(),
                                            static_cast<int>(triangles.size()), nullptr, engine::BlendMode::Blend);
}

}  // namespace

std::shared_ptr<engine::Texture> EffectorIcon::Bake(const engine::GameObject* root, int pixels, float extent) {
  // Written as a negation so that a NaN extent is refused too.
  if (!root || pixels < 1 || !(extent > 0)) return nullptr;
  const std::vector<engine::VectorShape*> shapes = ShapesInOrder(root);
  std::vector<Color32> image(static_cast<size_t>(pixels) * static_cast<size_t>(pixels));
  // Points into `image`, so the buffer must not be moved or resized until the last shape is drawn.
  const engine::SoftwareRasterizer::Target target{image.data(), pixels, pixels};
  // Transparent in the first shape's colour, so its soft edge fades to its own colour rather
  // than to black.
  Color32 clear = shapes.empty() ? Color32{} : Color32::From(shapes.front()->color);
  clear.a = 0;
  engine::SoftwareRasterizer::Clear(target, clear);
  const float pixelsPerUnit = static_cast<float>(pixels) / extent;
  // Cancels root's own position, rotation and scale, so the picture does not depend on where the
  // template stands.
  const engine::Affine2D toRoot = root->transform()->worldToLocalMatrix();
  for (engine::VectorShape* shape : shapes)
    DrawShape(*shape, toRoot * shape->transform()->localToWorldMatrix(), pixelsPerUnit, extent, target);
  auto texture = std::make_shared<engine::Texture>(pixels, pixels, "EffectorIcon");
  texture->SetPixels(std::move(image));
  return texture;
}

}  // namespace game

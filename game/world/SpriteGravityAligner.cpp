/*
 * Replaces a sprite renderer with a mesh renderer whose geometry is sheared once, at Start,
 * against the object's tilt. Start reads what it needs from the sprite renderer, bends a copy of
 * the vertices with Shear, builds the mesh, then swaps the components and sets up the material.
 * Nothing here runs per frame, so a later turn or rescale of the object leaves the lean as it was.
 */
#include "game/world/SpriteGravityAligner.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void SpriteGravityAligner::Reflect(engine::TypeBuilder<SpriteGravityAligner>& t) {
  t.Field("material", &SpriteGravityAligner::material);
}

// With h = 2, 30 degrees and equal scales, a vertex at y = 1 stays put and one at y = -1 moves by
// 2·tan(-30°), about -1.15. Clamping t gives vertices beyond ±h/2 the shift of the nearer edge.
float SpriteGravityAligner::Shear(float y, float h, float degrees, float scaleX, float scaleY) {
  if (h <= 0 || scaleX == 0) return 0;
  const float t = engine::Mathf::Clamp01((h / 2 - y) / h);
  return t * (scaleY / scaleX) * h * std::tan(-degrees * 0.017453292f);
}

void SpriteGravityAligner::Start() {
  sprRen = GetComponent<engine::SpriteRenderer>();
  sprite = sprRen ? sprRen->sprite : nullptr;
  if (!sprite) {
    engine::Log::Error(gameObject()->ContentPlace() + ": SpriteGravityAligner: needs a SpriteRenderer with a sprite");
    return;
  }
  const engine::Color tint = sprRen->color;
  const int order = sprRen->sortingOrder;
  std::vector<Vector3> vertices;
  for (Vector2 v : sprite->vertices()) vertices.emplace_back(v.x, v.y, 0.0f);

  const Vector3 scale = transform()->localScale();
  const float h = sprite->bounds().extents.y * 2.0f;
  const float theta = transform()->eulerAngles().z;
  for (Vector3& v : vertices) v.x += Shear(v.y, h, theta, scale.x, scale.y);

  mesh = std::make_shared<engine::Mesh>("SpriteGravityAligner");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(sprite->triangles());
  mesh->SetUV(sprite->uv());
  mesh->SetColor(tint);
  mesh->RecalculateBounds();

  // Colour, sorting order and sprite are read out above because the sprite renderer is gone from
  // here on.
  engine::Object::DestroyImmediate(sprRen.get());
  gameObject()->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  auto* renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  renderer->sortingOrder = order;
  if (!material) {
    engine::Log::Error(gameObject()->ContentPlace() + ": SpriteGravityAligner: material is not set");
    return;
  }
  renderer->SetSharedMaterial(material);
  // Each aligner draws its own sprite: a material without a texture gets it on the renderer's copy.
  engine::Material* own = renderer->material();
  if (!own->mainTexture()) own->SetTexture("_MainTex", sprite->textureShared());
  own->SetVector("_SkewParams", engine::Vector4{0, 0, 0, 0});
}

}  // namespace game

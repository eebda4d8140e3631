#include "game/scenery/GlowMesh.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace game {

namespace {
constexpr float kFalloffExponent = 2.0f;

// Colours compare as 4D points, so a tiny drift from arithmetic does not rewrite the mesh.
bool SameColor(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

void GlowMesh::Reflect(engine::TypeBuilder<GlowMesh>& t) {
  t.Field("color", &GlowMesh::color).Field("radius", &GlowMesh::radius).Limits(0, 1000);
}

void GlowMesh::Awake() { ChangeMeshColor(); }

void GlowMesh::Update() { ChangeMeshColor(); }

void GlowMesh::ChangeMeshColor() {
  if (!mesh) {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
      engine::Log::ErrorOnce("GlowMesh.filter." + std::to_string(GetInstanceID()),
                             "GlowMesh: " + gameObject()->GetPath() + " has no MeshFilter");
      return;
    }
    filter->mesh();  // this object's own copy, so recolouring leaves the shared asset alone
    mesh = filter->sharedMesh();
  }
  if (SameColor(color, oldColor) && radius == oldRadius) return;
  // Filled in place: a glow that changes every frame allocates nothing.
  mesh->SetColor(color);
  mesh->FillUV2(engine::Vector2(radius, kFalloffExponent));
  oldColor = color;
  oldRadius = radius;
  ++writeCount_;
}

}  // namespace game

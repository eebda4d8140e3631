/*
 * Turns a recorded path into one mesh of square dots and puts it on a new object. BuildMesh
 * measures the path, samples it at equal distances and collects four vertices per dot;
 * CreateObject places the object and attaches material and mesh.
 */
#include "game/ball/DotTrail.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/toolkit/ExtensionMethod.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> DotTrail::BuildMesh(std::span<const Vector2> points, float spacing, float halfSize,
                                                  const engine::Color& color) {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
  // The end itself gets no dot: length 1 with spacing 0.25 gives dots at 0, 0.25, 0.5 and 0.75. A
  // spacing of zero or less gives an empty mesh, where the loop would otherwise never end.
  const float length = ExtensionMethod::GetDistance(points);
  // Distances are counted in whole steps, so a long path does not drift from summing floats.
  for (int k = 0; spacing > 0.0f && static_cast<float>(k) * spacing < length; ++k) {
    const Vector2 c = Sys::Waypoints2DLerp(points, static_cast<float>(k) * spacing);
    // Taken before the four vertices go in, so it is the index of the dot's first corner. The
    // second dot has i = 4 and the triangles 4, 5, 6 and 4, 6, 7.
    const int i = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {Vector3(c.x - halfSize, c.y + halfSize, 0), Vector3(c.x + halfSize, c.y + halfSize, 0),
                                     Vector3(c.x + halfSize, c.y - halfSize, 0), Vector3(c.x - halfSize, c.y - halfSize, 0)});
    triangles.insert(triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    uv.insert(uv.end(), {Vector2(-1, 1), Vector2(1, 1), Vector2(1, -1), Vector2(-1, -1)});
  }
  auto mesh = std::make_shared<engine::Mesh>("TrailMesh");
  // Counted before the move below, after which the vector's size can't be relied on.
  const size_t n = vertices.size();
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->SetUV(std::move(uv));
  mesh->SetColors(std::vector<engine::Color>(n, color));
  return mesh;
}

engine::GameObject* DotTrail::CreateObject(const std::string& name, engine::Transform* container,
                                           std::shared_ptr<engine::Material> material,
                                           std::span<const Vector2> points, float spacing, float halfSize,
                                           const engine::Color& color) {
  engine::GameObject* go = engine::GameObject::Create(name);
  if (container) go->transform()->SetParent(container, true);
  else engine::Log::Error("DotTrail: no trail container for " + name + "; the trail stays in the current scene");
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  go->AddComponent<engine::MeshFilter>()->SetMesh(BuildMesh(points, spacing, halfSize, color));
  return go;
}

}  // namespace game

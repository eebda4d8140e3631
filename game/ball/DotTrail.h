#pragma once
// DotTrail: the trail a stopped run leaves behind, a mesh of small square dots laid at equal
// spacing along a recorded path. The ball and the cannon's bullet build theirs the same way and
// differ only in spacing, dot size and colour.
//
// Dot layout, for a dot centred on (x, y) with half-size s: vertices (x - s, y + s),
// (x + s, y + s), (x + s, y - s), (x - s, y - s) at z = 0; triangles (i, i + 1, i + 2) and
// (i, i + 2, i + 3), i being the vertices before the dot; uv (-1, 1), (1, 1), (1, -1), (-1, -1),
// so a material can draw the dot round from |uv|; every vertex coloured `color`.

#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace game {

class DotTrail {
 public:
  using Vector2 = engine::Vector2;

  /// One dot every `spacing` units of path length, from the start, while the distance is below
  /// the path's length (a path of fewer than two points has length 0 and gets no dots).
  static std::shared_ptr<engine::Mesh> BuildMesh(std::span<const Vector2> points, float spacing, float halfSize,
                                                 const engine::Color& color);

  /// A new object `name` at the world origin under `container` (keeping its world placement,
  /// so the mesh's coordinates are world coordinates), drawing BuildMesh through `material`.
  /// Without a container the object stays a root of the current scene (logged).
  static engine::GameObject* CreateObject(const std::string& name, engine::Transform* container,
                                          std::shared_ptr<engine::Material> material,
                                          std::span<const Vector2> points, float spacing, float halfSize,
                                          const engine::Color& color);
};

}  // namespace game

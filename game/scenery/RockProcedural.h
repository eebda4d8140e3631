#pragma once
// RockProcedural: turns a rock's polygon collider outline into its render mesh before the
// rock's first frame: an inner fill inset from the outline, and a rim band (the rock's dark
// outline) running all around between the collider edge and the fill. The rim's outer edge is
// resampled every 0.2 world units and roughened by a small noise that is the same on every
// build (the shared Random is seeded with 1 for it and put back afterwards).
//
// Mesh layout, for N rim samples: vertex 2s is rim sample s on the outer edge, 2s + 1 the
// matching inset sample; z = 0.1, normals (0, 0, -1); uv = (0.4 s, 1) outside and (0.4 s, 0)
// inside, so a rock material can shade the band by v. A counter-clockwise outline gives
// clockwise (camera-facing) triangles; a clockwise one turns the rock inside out.
//
// A collider path with fewer than 3 points is no rock: no mesh is built and the object is named
// in the log.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Mesh;
class MeshFilter;
class PolygonCollider2D;
}  // namespace engine

namespace game {

class RockProcedural : public engine::Component {
 public:
  WOBBLE_COMPONENT(RockProcedural)
  using Vector2 = engine::Vector2;

  /// Spatial frequency of the rim noise.
  float perlinSize = 10.0f;
  /// Rim width factor: the fill is inset this far (units) from straight collider edges.
  float outline = 0.2f;

  void Awake() override;
  void Start() override;

  /// Rounds the collider path (3 decimals), writes it back, and builds and hands over the mesh.
  void OnColliderUpdate();
  /// The rock mesh of a closed outline in local space (also kept as the last mesh built).
  std::shared_ptr<engine::Mesh> GenerateOutlinedMesh(std::span<const Vector2> path);
  /// Intersection of the line src0-dest0 with the line src1-dest1; dest0 for (nearly) parallel
  /// lines.
  static Vector2 GetCross(Vector2 src0, Vector2 dest0, Vector2 src1, Vector2 dest1);

  // Authoring helpers (not used during play).
  /// Rounds the collider path's points to 3 decimals and writes them back.
  void RoundPointsDec();
  /// Moves the object's origin to the mean of its outline, keeping the outline in place.
  void ResetPivot();

  /// The mesh built last (null before the first build).
  const std::shared_ptr<engine::Mesh>& lastMesh() const { return mesh; }

 protected:
  engine::Ref<engine::PolygonCollider2D> polygon;
  engine::Ref<engine::MeshFilter> meshFilter;

 private:
  struct Samples {
    std::vector<Vector2> rim;    // outer edge
    std::vector<Vector2> inset;  // inner edge, the fill's outline
  };
  /// Rim edge points 0.03 outside and inset points `outline` inside every path point.
  void OffsetOutline(std::span<const Vector2> path, std::vector<Vector2>& rim, std::vector<Vector2>& inset) const;
  /// Both edges with interior samples about 0.2 world units apart on every segment.
  Samples Resample(const std::vector<Vector2>& rim, const std::vector<Vector2>& inset) const;
  /// Why building the mesh of `path` would take unbounded work (too many points, a rim too long
  /// in the world); empty when it is fine.
  std::string TooMuchWork(const std::vector<Vector2>& path) const;
  /// Moves the rim samples along the band's width by a little deterministic noise.
  void Roughen(Samples& samples) const;
  static std::shared_ptr<engine::Mesh> Assemble(const Samples& samples);
  bool FindParts();

  int pathIndex = 0;
  std::shared_ptr<engine::Mesh> mesh;
};

}  // namespace game

#pragma once
// GrassProcedural: blades scattered along an edge collider's open polyline (local space), built
// into one mesh before the first frame. The layout is fixed by the polyline: the shared Random is
// seeded with its point count (and left there). During a run a ball pushes the blades ahead of it
// (within 0.5 units, positive for a ball moving right); the push is written per vertex into the
// mesh's second texture channel (uv2.x), which the "Grass" shader bends by, and it relaxes to 0
// at 5 units a second.
//
// Mesh layout: blade after blade, each a strip of vertex pairs (left, right of the blade's
// centre line) at t = 0, step, 2·step... below 1; z is the blade's depth in [-0.3, 0.7];
// tangents carry (root.x, root.y, 0, t); normals (0, 0, -1); clockwise triangles.
//
// A polyline of fewer than two points yields no blades and one log line naming the object; so
// does one long enough to need more than kMaxBlades blades.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class EdgeCollider2D;
class Mesh;
class MeshFilter;
}  // namespace engine

namespace game {

class GrassProcedural : public engine::Component {
 public:
  WOBBLE_COMPONENT(GrassProcedural)
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;
  using Vector4 = engine::Vector4;

  /// The most blades one field builds (a polyline far longer than a screen is a content fault).
  static constexpr int kMaxBlades = 20000;

  struct Stem {
    /// Root point, local space.
    Vector2 position;
    std::vector<Vector3> vertices;
    /// First and last index of the blade's vertices in the whole mesh, inclusive.
    int vertID_Src = 0;
    int vertID_Dest = 0;
  };

  /// Blade spacing control, clamped to [0, 1]: 0.1 units apart at 0, 0.01 at 1.
  float density = 1;
  /// 0 roots blades only on polyline vertices, 1 anywhere along it.
  float spread = 1;
  /// Overwritten by every generated blade: after generation, the last blade's values.
  float stemLength = 1;
  float stemCurve = 0;

  void Awake() override;
  void Start() override;
  /// The bend update.
  void Update() override;

  /// Reads the edge collider's points, builds the mesh and hands it to the mesh holder.
  void OnColliderUpdate();
  std::shared_ptr<engine::Mesh> GenerateGrassMesh(std::span<const Vector2> path);
  /// (position x, y, normal x, y) of a blade of `length` and `curvature` at t in [0, 1].
  static Vector4 GetStemPoint(float length, float curvature, float t);

  const std::vector<Stem>& stems() const { return stems_; }
  const std::vector<Vector2>& bends() const { return uv2_BendParam; }
  const std::shared_ptr<engine::Mesh>& generatedMesh() const { return mesh; }

 protected:
  engine::Ref<engine::EdgeCollider2D> edgeCollider;
  engine::Ref<engine::MeshFilter> meshFilter;

 private:
  void AddBlade(Vector2 root, std::vector<Vector3>& vertices, std::vector<Vector4>& tangents);
  void PushBlades(Vector2 centre, Vector2 velocity);
  void Relax(float amount);

  std::shared_ptr<engine::Mesh> mesh;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv2_BendParam;
  std::vector<Stem> stems_;
};

}  // namespace game

/*
 * Grows a mesh of grass blades along an edge collider's polyline and bends the blades near moving
 * players. OnColliderUpdate rebuilds everything: GenerateGrassMesh scatters roots, AddBlade turns
 * each into a strip of vertex pairs, and stems_ records which vertices belong to which blade.
 * During play, Update adds bend with PushBlades, lets it decay with Relax and uploads it as the
 * second texture channel. Vertices, tangents and bend values run in parallel, one per vertex, so
 * they must change together.
 */
#include "game/scenery/GrassProcedural.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/ball/Player.h"
#include "game/core/Globals.h"
#include "game/toolkit/ExtensionMethod.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kReach = 0.5f;     // how far from the ball's centre blades are pushed
constexpr float kMaxBend = 3.14f;
constexpr float kRelaxRate = 5.0f;  // bend units per second

Vector2 Unit(Vector2 v) {
  const float length = v.magnitude();
  // Very short vectors become zero instead of being divided by a length near zero.
  return length > 0.00001f ? v / length : Vector2();
}
}  // namespace

void GrassProcedural::Reflect(engine::TypeBuilder<GrassProcedural>& t) {
  t.Field("density", &GrassProcedural::density).Limits(0, 1)
      .Field("spread", &GrassProcedural::spread).Limits(0, 1)
      .Field("stemLength", &GrassProcedural::stemLength).Limits(0, 10)
      .Field("stemCurve", &GrassProcedural::stemCurve).Limits(-1, 1)
      .Method("OnColliderUpdate", &GrassProcedural::OnColliderUpdate);
}

void GrassProcedural::Awake() {
  edgeCollider = GetComponent<engine::EdgeCollider2D>();
  meshFilter = GetComponent<engine::MeshFilter>();
}

void GrassProcedural::Start() { OnColliderUpdate(); }

void GrassProcedural::OnColliderUpdate() {
  if (!edgeCollider || !meshFilter) {
    engine::Log::Error(gameObject()->ContentPlace() +
                       ": GrassProcedural: needs an EdgeCollider2D and a MeshFilter on the same object; no grass is built");
    return;
  }
  const std::vector<Vector2>& path = edgeCollider->points();
  // This is logged without returning, so the build still runs and its mesh replaces one made from
  // an earlier path.
  if (path.size() < 2)
    engine::Log::Error(gameObject()->ContentPlace() + ": GrassProcedural: the polyline has fewer than 2 points; no blades");
  std::shared_ptr<engine::Mesh> built = GenerateGrassMesh(path);
  built->RecalculateBounds();
  meshFilter->SetMesh(built);
}

// Gives the centre line at t in x and y, and the unit normal to it in z and w. Curvature sets both
// the lean and a sine bulge to the side. With curvature 0.3 and length 0.5 the blade leans 90
// degrees to +x, and at t = 0.5 the point is (0.25, 0.15); the bulge is zero at both ends.
Vector4 GrassProcedural::GetStemPoint(float length, float curvature, float t) {
  const float theta = Sys::Map(curvature, -0.3f, 0.3f, -90.0f, 90.0f) * engine::Mathf::Deg2Rad;
  const Vector2 d = Unit({std::sin(theta), std::cos(theta)});
  const Vector2 r(d.y, -d.x);
  const float e = -curvature * length * std::sin(kPi * t);
  const Vector2 position = d * (length * t) + r * e;
  // The derivative of e with respect to t, needed for the tangent; it must change whenever the
  // formula for e does.
  const float b = -curvature * kPi * std::cos(kPi * t) * length;
  const Vector2 tangent = Unit(d * length + r * b);
  return {position.x, position.y, -tangent.y, tangent.x};
}

void GrassProcedural::AddBlade(Vector2 root, std::vector<Vector3>& all, std::vector<Vector4>& tangents) {
  // The random draws happen in a fixed order for each blade, so adding or reordering one changes
  // all the grass that follows. The two fields end up holding the last blade's values.
  stemLength = engine::Random::Range(0.1f, 0.5f);
  stemCurve = engine::Random::Range(-0.3f, 0.3f);
  // Straight blades need few rows and curved ones more. A straight blade of length 0.5 has step
  // 0.45 and rows at t = 0, 0.45 and 0.9, which makes six vertices.
  const float step = Sys::Map(std::fabs(stemCurve), 0.0f, 0.3f, 0.9f * stemLength, 0.1f);
  const float depth = engine::Random::Range(-0.3f, 0.7f);
  Stem stem;
  stem.position = root;
  stem.vertID_Src = static_cast<int>(all.size());
  for (int row = 0;; ++row) {
    const float t = static_cast<float>(row) * step;
    if (t >= 1.0f) break;
    const Vector4 p = GetStemPoint(stemLength, stemCurve, t);
    const Vector2 n = Unit({p.z, p.w});
    // Half the blade's width: 0.01 at the root, narrowing to 0.0028 at t = 0.9.
    const float w = 0.01f * (1.0f - 0.8f * engine::Mathf::Clamp01(t));
    const Vector2 at = root + Vector2(p.x, p.y);
    stem.vertices.emplace_back(at.x + w * n.x, at.y + w * n.y, depth);
    stem.vertices.emplace_back(at.x - w * n.x, at.y - w * n.y, depth);
    // Both vertices of a row carry the blade's root and their height t, which keeps the tangents
    // in step with the vertices.
    tangents.insert(tangents.end(), 2, Vector4{root.x, root.y, 0, t});
  }
  all.insert(all.end(), stem.vertices.begin(), stem.vertices.end());
  // The last index is inclusive: a blade starting at 6 with six vertices ends at 11.
  stem.vertID_Dest = stem.vertID_Src + static_cast<int>(stem.vertices.size()) - 1;
  stems_.push_back(std::move(stem));
}

std::shared_ptr<engine::Mesh> GrassProcedural::GenerateGrassMesh(std::span<const Vector2> path) {
  mesh = std::make_shared<engine::Mesh>("GrassMesh");
  const float length = ExtensionMethod::GetDistance(path);
  // Seeding from the point count makes a rebuild of the same path repeat the same grass.
  engine::Random::InitState(static_cast<uint32_t>(path.size()));
  // Spacing runs from 0.1 at density 0 to 0.01 at density 1. A length of 3 at density 0.5 has
  // spacing 0.055 and gets 54 blades.
  const float spacing = 0.1f - 0.09f * engine::Mathf::Clamp01(density);
  // The small allowance keeps a length that is a whole number of spacings from losing its last
  // blade to rounding (1 unit at density 1 is 100 blades, not 99).
  const float wanted = std::floor(length / spacing + 0.0001f);
  int count = 0;
  // Compared as a float before the cast, because converting an out-of-range float to int is
  // undefined. NaN fails the test too and yields no blades.
  if (wanted <= static_cast<float>(kMaxBlades)) {
    count = static_cast<int>(wanted);
  } else {
    engine::Log::Error(gameObject()->ContentPlace() + ": GrassProcedural: EdgeCollider2D.points: the polyline is too long: it needs more than " +
                       std::to_string(kMaxBlades) + " blades at this density; no blades");
  }

  stems_.clear();
  vertices.clear();
  std::vector<Vector4> tangents;
  for (int i = 0; i < count; ++i) {
    const float u = engine::Random::value();
    const Vector2 a = ExtensionMethod::Lerp(path, u, true);
    const Vector2 b = ExtensionMethod::Lerp(path, u, false);
    // Spread blends two samples taken at the same u: 0 keeps the first, 1 the second.
    AddBlade(Vector2::Lerp(a, b, engine::Mathf::Clamp01(spread)), vertices, tangents);
  }

  std::vector<int> triangles;
  for (const Stem& stem : stems_) {
    const int k = static_cast<int>(stem.vertices.size());
    // Each blade is a strip of its own, with k - 2 triangles. Six vertices from index 0 give
    // (0,2,1), (2,3,1), (2,4,3) and (4,5,3); swapping the order on odd steps keeps the winding the
    // same throughout.
    for (int i = 0; i + 2 < k; ++i) {
      const int a = stem.vertID_Src + i;
      if (i % 2 == 0) triangles.insert(triangles.end(), {a, a + 2, a + 1});
      else triangles.insert(triangles.end(), {a + 1, a + 2, a});
    }
  }
  // A rebuild starts with every blade unbent, and PushBlades relies on this array having one entry
  // per vertex.
  uv2_BendParam.assign(vertices.size(), Vector2());
  mesh->SetVertices(vertices);
  mesh->SetTangents(std::move(tangents));
  mesh->SetNormals(std::vector<Vector3>(vertices.size(), Vector3(0, 0, -1)));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

void GrassProcedural::PushBlades(Vector2 centre, Vector2 velocity) {
  float v = velocity.magnitude() * 0.5f;
  // The sign of the bend follows horizontal direction, so a velocity of (-4, 0) gives v = -2.
  if (velocity.x < 0) v = -v;
  const Vector2 dir = Unit(velocity);
  for (const Stem& stem : stems_) {
    const float distance = Vector2::Distance(stem.position, centre);
    if (distance > kReach) continue;
    if (Vector2::Dot(dir, stem.position - centre) < 0) continue;  // behind the ball
    // The push fades linearly to zero at distance 0.5, the same as kReach. With v = -2 and
    // distance 0.25 it is -1.
    const float push = v * (1.0f - engine::Mathf::Clamp01(2.0f * distance));
    for (int i = stem.vertID_Src; i <= stem.vertID_Dest; ++i) {
      float& bend = uv2_BendParam[static_cast<size_t>(i)].x;
      // Pushes add up from frame to frame, so the clamp bounds the total.
      bend = engine::Mathf::Clamp(bend + push, -kMaxBend, kMaxBend);
    }
  }
}

void GrassProcedural::Relax(float amount) {
  // MoveTowards stops at zero, so a bend never swings over to the other side.
  for (Vector2& bend : uv2_BendParam) bend.x = engine::Mathf::MoveTowards(bend.x, 0.0f, amount);
}

void GrassProcedural::Update() {
  if (Globals::gameState != State::gameStarted || stems_.empty() || !mesh) return;
  for (const engine::Ref<Player>& player : Player::collection) {
    if (!player) continue;
    // Blade roots are stored in this object's local space, so the player's position is brought
    // there before distances are measured.
    const Vector2 centre(transform()->InverseTransformPoint(player->barycenter));
    PushBlades(centre, player->velocity);
    Relax(kRelaxRate * engine::Time::deltaTime());
  }
  // Uploaded once, after all players have had their effect.
  mesh->SetUV2(uv2_BendParam);
}

}  // namespace game

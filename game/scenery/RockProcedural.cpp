/*
 * Builds a rock's mesh from a polygon collider's path: a textured band along the outline and a
 * filled face inside it. OnColliderUpdate checks the path, rounds it and writes it back, then
 * GenerateOutlinedMesh offsets it into two loops, samples them, roughens the outer one and joins
 * them into triangles. The two loops stay the same length and in step from start to end, because
 * the band pairs their points by index. Start builds the first mesh, and later calls to
 * OnColliderUpdate replace it.
 */
#include "game/scenery/RockProcedural.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/ball/Player.h"
#include "game/scenery/Triangulator.h"
#include "game/toolkit/ExtensionMethod.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kRimOutside = 0.03f;  // how far the rim's outer edge lies outside the collider
constexpr float kSampleStep = 0.2f;   // world units between rim samples
constexpr float kRimDepth = 0.1f;     // z of every vertex
constexpr float kUStep = 0.4f;        // texture u per rim sample
constexpr float kNoiseBias = 0.2f;
constexpr float kNoiseAmplitude = 0.05f;
constexpr uint32_t kNoiseSeed = 1;
// Bounds on the work a rock's mesh may take: the rim is sampled every kSampleStep along the
// outline and the inner face is ear-clipped (quadratic or worse in the samples), so an outline
// with a point far away must be a content error, not a hang. Real rocks have a few dozen points
// and a rim of a few hundred samples at most.
constexpr size_t kMaxOutlinePoints = 256;
constexpr float kMaxRimSamples = 1000;

// The remainder of a negative number is negative in C++, hence the second step: for n = 5, -1
// becomes 4 and 5 becomes 0.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

// A vector too short to have a direction gives zero, so callers add no offset instead of dividing
// by almost nothing.
Vector2 Unit(Vector2 v) {
  const float length = v.magnitude();
  return length > 0.00001f ? v / length : Vector2::zero();
}

// A quarter turn counter-clockwise. OffsetOutline passes in the reversed walking direction, which
// makes the result point to the right of the walk.
Vector2 RightOf(Vector2 d) { return {-d.y, d.x}; }
}  // namespace

void RockProcedural::Reflect(engine::TypeBuilder<RockProcedural>& t) {
  t.Field("perlinSize", &RockProcedural::perlinSize).Limits(0, 10000)
      .Field("outline", &RockProcedural::outline).Limits(0, 10)
      .Method("OnColliderUpdate", &RockProcedural::OnColliderUpdate);
}

void RockProcedural::Awake() { FindParts(); }

void RockProcedural::Start() { OnColliderUpdate(); }

// Looks up only what is still missing, so the public methods also work when called before Awake.
bool RockProcedural::FindParts() {
  if (!polygon) polygon = GetComponent<engine::PolygonCollider2D>();
  if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
  return polygon && meshFilter;
}

void RockProcedural::OnColliderUpdate() {
  if (!FindParts()) {
    engine::Log::Error(gameObject()->ContentPlace() +
                       ": RockProcedural: needs a PolygonCollider2D and a MeshFilter on the same object; no mesh is built");
    return;
  }
  std::vector<Vector2> path = polygon->GetPath(pathIndex);
  if (path.size() < 3) {
    engine::Log::Error(gameObject()->ContentPlace() +
                       ": RockProcedural: the collider path has fewer than 3 points; no mesh is built");
    return;
  }
  // Tested before the path is changed or sampled, so a refused outline leaves the collider as it
  // was.
  if (std::string problem = TooMuchWork(path); !problem.empty()) {
    engine::Log::Error(gameObject()->ContentPlace() + ": RockProcedural: the collider outline " + problem +
                       "; no mesh is built");
    return;
  }
  for (Vector2& p : path) p = Player::RoundDec(p);
  // The collider gets the same rounded points that the mesh is built from, so the two outlines
  // agree.
  polygon->SetPath(pathIndex, path);
  std::shared_ptr<engine::Mesh> built = GenerateOutlinedMesh(path);
  built->RecalculateBounds();
  meshFilter->SetMesh(built);
}

std::string RockProcedural::TooMuchWork(const std::vector<Vector2>& path) const {
  if (path.size() > kMaxOutlinePoints)
    return "has " + std::to_string(path.size()) + " points, more than " + std::to_string(kMaxOutlinePoints);
  const engine::Transform* t = transform();
  double length = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    // Measured in world units like the sampling in Resample, so a large scale counts towards the
    // limit. The modulo adds the closing edge from the last point to the first.
    const Vector3 a = t->TransformPoint(Vector3(path[i])), b = t->TransformPoint(Vector3(path[(i + 1) % path.size()]));
    length += Vector2::Distance(Vector2(a), Vector2(b));
  }
  // With 1000 samples at 0.2 units the limit is 200 units round. The negated comparison is also
  // true for a NaN length, which a plain greater-than would let through.
  if (!(length / kSampleStep <= kMaxRimSamples))
    return "is " + std::to_string(static_cast<long long>(std::min(length, 1e15))) + " units round, more than " +
           std::to_string(static_cast<int>(kMaxRimSamples * kSampleStep)) + " (a point far from the others?)";
  return {};
}

Vector2 RockProcedural::GetCross(Vector2 src0, Vector2 dest0, Vector2 src1, Vector2 dest1) {
  const float d = (dest0.x - src0.x) * (dest1.y - src1.y) - (dest0.y - src0.y) * (dest1.x - src1.x);
  // The value grows with the lengths of both edges, so very short edges count as parallel too. The
  // result is then the end of the first line, which on a straight run is the right corner.
  if (std::fabs(d) <= 0.0001f) return dest0;
  const float t = ((src0.y - src1.y) * (dest1.x - src1.x) - (src0.x - src1.x) * (dest1.y - src1.y)) / d;
  return src0 + (dest0 - src0) * t;
}

// For a counter-clockwise path the right-hand side is the outside, so the inset falls inside the
// rock and the rim just outside it. In a unit square from (0,0), the point (1,0) has its shifted
// corner at (2,-1) and m = (1,-1). With an outline of 0.2 the inset is (0.8,0.2), and the rim lies
// 0.03 out along the diagonal.
void RockProcedural::OffsetOutline(std::span<const Vector2> path, std::vector<Vector2>& rim,
                                   std::vector<Vector2>& inset) const {
  const int n = static_cast<int>(path.size());
  rim.assign(path.begin(), path.end());
  inset.assign(path.begin(), path.end());
  for (int i = 0; i < n; ++i) {
    const Vector2 prev = path[Wrap(i - 1, n)], cur = path[i], next = path[Wrap(i + 1, n)];
    // Both edges shifted one unit to the right of the walking direction; their crossing is the
    // mitred corner.
    const Vector2 s1 = RightOf(Unit(prev - cur)), s2 = RightOf(Unit(cur - next));
    const Vector2 corner = GetCross(prev + s1, cur + s1, cur + s2, next + s2);
    const Vector2 m = corner - path[i];
    // m keeps its mitre length here, which grows at sharp corners and gives the band an even
    // thickness along the edges. The rim uses only its direction, so a sharp corner does not shoot
    // outwards.
    inset[i] = path[i] - m * outline;
    rim[i] = path[i] + Unit(m) * kRimOutside;
  }
}

RockProcedural::Samples RockProcedural::Resample(const std::vector<Vector2>& rim,
                                                 const std::vector<Vector2>& inset) const {
  const int n = static_cast<int>(rim.size());
  const engine::Transform* t = transform();
  auto toWorld = [t](Vector2 p) { return Vector2(t->TransformPoint(Vector3(p))); };
  auto toLocal = [t](Vector2 p) { return Vector2(t->InverseTransformPoint(Vector3(p))); };
  Samples s;
  for (int i = 0; i < n; ++i) {
    s.rim.push_back(rim[i]);
    s.inset.push_back(inset[i]);
    const int j = Wrap(i + 1, n);
    const Vector2 e0 = toWorld(rim[i]), e1 = toWorld(rim[j]);
    const Vector2 i0 = toWorld(inset[i]), i1 = toWorld(inset[j]);
    // Spacing is measured in the world, so a scaled rock keeps its rim detail.
    const int count = static_cast<int>(std::floor(Vector2::Distance(e0, e1) / kSampleStep));
    for (int k = 1; k < count; ++k) {
      const float f = engine::Mathf::Clamp01(static_cast<float>(k) / static_cast<float>(count));
      s.rim.push_back(toLocal(Vector2::Lerp(e0, e1, f)));
      s.inset.push_back(toLocal(Vector2::Lerp(i0, i1, f)));
    }
  }
  return s;
}

void RockProcedural::Roughen(Samples& s) const {
  // The shared generator is seeded afresh and put back afterwards, so the same outline gets the
  // same rim on each build and other users of the generator see no change.
  const engine::Random::State saved = engine::Random::state();
  engine::Random::InitState(kNoiseSeed);
  for (size_t i = 0; i < s.rim.size(); ++i) {
    const float noise = engine::Noise::Perlin(perlinSize * s.rim[i].x, 0.0f);
    const float r = engine::Random::Range(-kNoiseAmplitude, kNoiseAmplitude);
    const Vector2 across = Unit(s.rim[i] - s.inset[i]);
    // The shift runs along the line from inset to rim. Noise of 0.7 and r = 0.04 push the point
    // out by 0.02, and a negative r would pull it in. The inset stays as it is, so the inner face
    // is not affected.
    s.rim[i] += across * ((noise - kNoiseBias) * r);
  }
  engine::Random::SetState(saved);
}

std::shared_ptr<engine::Mesh> RockProcedural::Assemble(const Samples& s) {
  const int N = static_cast<int>(s.rim.size());
  const int V = 2 * N;
  std::vector<Vector3> vertices(V);
  std::vector<Vector2> uv(V);
  for (int i = 0; i < N; ++i) {
    // Even vertices are the rim and odd ones the inset; the index arithmetic below depends on
    // this.
    vertices[2 * i] = {s.rim[i].x, s.rim[i].y, kRimDepth};
    vertices[2 * i + 1] = {s.inset[i].x, s.inset[i].y, kRimDepth};
    uv[2 * i] = {kUStep * static_cast<float>(i), 1.0f};
    uv[2 * i + 1] = {kUStep * static_cast<float>(i), 0.0f};
  }

  // The band: a strip zig-zagging between the two edges, closed from the last pair to the first.
  std::vector<int> triangles;
  triangles.reserve(static_cast<size_t>(3 * V));
  for (int j = 0; j < V - 2; ++j) {
    if (j % 2 == 0) triangles.insert(triangles.end(), {j, j + 2, j + 1});
    else triangles.insert(triangles.end(), {j + 1, j + 2, j});
  }
  // These two triangles join the last pair to the first with the same winding as the strip. With
  // its V - 2 triangles that makes V in all, the 3 * V indices reserved above.
  triangles.insert(triangles.end(), {1, V - 1, V - 2, 0, 1, V - 2});
  ExtensionMethod::Reverse(triangles);  // the strip is wound counter-clockwise: turn it round

  // Triangulator numbers the inset points alone, so its index 3 is vertex 7 here. The face is
  // added after the reversal, which would otherwise turn its triangles round as well.
  for (int index : Triangulator(s.inset).Triangulate()) triangles.push_back(2 * index + 1);

  auto m = std::make_shared<engine::Mesh>("RockMesh");
  m->SetVertices(std::move(vertices));
  m->SetTriangles(std::move(triangles));
  m->SetNormals(std::vector<Vector3>(static_cast<size_t>(V), Vector3(0, 0, -1)));
  m->SetUV(std::move(uv));
  return m;
}

std::shared_ptr<engine::Mesh> RockProcedural::GenerateOutlinedMesh(std::span<const Vector2> path) {
  std::vector<Vector2> rim, inset;
  OffsetOutline(path, rim, inset);
  Samples samples = Resample(rim, inset);
  Roughen(samples);
  // The member and the caller share the same mesh, so the bounds set in OnColliderUpdate show up
  // in both.
  mesh = Assemble(samples);
  return mesh;
}

// Changes the collider path only; the mesh stays as it is until OnColliderUpdate runs.
void RockProcedural::RoundPointsDec() {
  if (!FindParts()) return;
  std::vector<Vector2> path = polygon->GetPath(pathIndex);
  for (Vector2& p : path) p = Player::RoundDec(p);
  polygon->SetPath(pathIndex, path);
}

void RockProcedural::ResetPivot() {
  if (!FindParts()) return;
  std::vector<Vector2> path = polygon->GetPath(pathIndex);
  if (path.empty()) return;
  // The mean of the points, not the centre of the area. For (2,0), (4,0), (3,3) it is (3,1): the
  // object moves by that much and the points become (-1,-1), (1,-1), (0,2). The mesh is not
  // rebuilt here.
  Vector2 c;
  for (Vector2 p : path) c += p;
  c /= static_cast<float>(path.size());
  transform()->SetPosition(transform()->position() + Vector3(c.x, c.y, 0));
  for (Vector2& p : path) p -= c;
  polygon->SetPath(pathIndex, path);
}

}  // namespace game

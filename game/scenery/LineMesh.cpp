/*
 * Turns a polyline into a flat triangle strip by offsetting each point to both sides by half the
 * width. Create first extends the line if round ends are wanted, then places the vertex pairs,
 * measures the texture coordinates, narrows the ends and last writes the triangles. The cap steps
 * are a pair: PinchEnds expects the extra points that WithRoundEnds added at both ends.
 */
#include "game/scenery/LineMesh.h"

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kHalfPi = engine::Mathf::PI * 0.5f;
constexpr int kCapPoints = 3;

// Three points at each end reaching h beyond it, the farthest outermost.
std::vector<Vector2> WithRoundEnds(std::span<const Vector2> points, float h) {
  // Needs two points or more, which Create checks before calling. The directions s and e both
  // point outwards, away from the line.
  const size_t n = points.size();
  const Vector2 first = points[0], last = points[n - 1];
  const Vector2 s = (points[0] - points[1]).normalized();
  const Vector2 e = (points[n - 1] - points[n - 2]).normalized();
  std::vector<Vector2> front, back;
  for (int i = 1; i <= kCapPoints; ++i) {
    // The sine gives 0.5, 0.87 and 1 for i = 1, 2, 3, so with h = 2 the new points lie 1, 1.73 and
    // 2 beyond the end. Inserting at the front keeps the farthest point first in the line.
    const float k = std::sin(static_cast<float>(i) / kCapPoints * kHalfPi);
    front.insert(front.begin(), first + s * (k * h));
    back.push_back(last + e * (k * h));
  }
  std::vector<Vector2> out = front;
  out.insert(out.end(), points.begin(), points.end());
  out.insert(out.end(), back.begin(), back.end());
  return out;
}

Vector2 LeftOffset(Vector2 a, Vector2 b, float h) {
  const Vector2 d = (b - a).normalized();
  return Vector2(-d.y, d.x) * h;
}

// Narrows the first and last three vertex pairs towards their midpoints into a rounded cap.
void PinchEnds(std::vector<Vector3>& v) {
  const int count = static_cast<int>(v.size());
  for (int i = 0; i < 2 * kCapPoints && i + 1 < count; i += 2) {
    // The share of the way to the midpoint is about 0.92, 0.43 and 0.10 for i = 0, 2, 4: the
    // outermost pair nearly closes and the third hardly moves.
    const float f = engine::Mathf::Clamp01(
        1.0f - std::sin(engine::Mathf::Clamp01(static_cast<float>(i) / 6.0f + 0.05f) * kHalfPi));
    for (int a : {i, count - 2 - i}) {
      // Taken before either vertex moves, so both close in on the same point.
      const Vector3 mid = (v[a] + v[a + 1]) * 0.5f;
      v[a] += (mid - v[a]) * f;
      v[a + 1] += (mid - v[a + 1]) * f;
    }
  }
}
}  // namespace

Vector2 LineMesh::GetCross(Vector2 src0, Vector2 dest0, Vector2 src1, Vector2 dest1) {
  const float d = (dest0.x - src0.x) * (dest1.y - src1.y) - (dest0.y - src0.y) * (dest1.x - src1.x);
  // On a straight run dest0 is the shared point plus its offset, which is already the right join,
  // and the division by zero is avoided.
  if (d == 0.0f) return dest0;
  const float t = ((src0.y - src1.y) * (dest1.x - src1.x) - (src0.x - src1.x) * (dest1.y - src1.y)) / d;
  return src0 + (dest0 - src0) * t;
}

std::shared_ptr<engine::Mesh> LineMesh::Create(std::span<const Vector2> points, float width) {
  return Create(points, width, false);
}

std::shared_ptr<engine::Mesh> LineMesh::Create(std::span<const Vector2> input, float width, bool roundEnds) {
  if (input.size() < 2) return nullptr;
  const float h = width * 0.5f;
  std::vector<Vector2> points = roundEnds ? WithRoundEnds(input, h) : std::vector<Vector2>(input.begin(), input.end());
  const int N = static_cast<int>(points.size());

  // Edge vertices: the ends take the offset of their segment, inner points the mitred crossing
  // of the two offset segments on each side.
  std::vector<Vector3> vertices(static_cast<size_t>(2 * N));
  for (int j = 0; j < N; ++j) {
    Vector2 left, right;
    if (j == 0 || j == N - 1) {
      const Vector2 o = j == 0 ? LeftOffset(points[0], points[1], h) : LeftOffset(points[N - 2], points[N - 1], h);
      left = points[j] + o;
      right = points[j] - o;
    } else {
      // For (0,0), (2,0), (2,2) and h = 0.5 the offsets are (0,0.5) and (-0.5,0), so the left
      // vertex lands on (1.5,0.5) and the right one on (2.5,-0.5).
      const Vector2 a = points[j - 1], b = points[j], c = points[j + 1];
      const Vector2 o = LeftOffset(a, b, h), o2 = LeftOffset(b, c, h);
      left = GetCross(a + o, b + o, b + o2, c + o2);
      right = GetCross(a - o, b - o, b - o2, c - o2);
    }
    vertices[2 * j] = Vector3(left);
    vertices[2 * j + 1] = Vector3(right);
  }

  // u by distance along each edge, measured before the caps narrow the strip.
  std::vector<float> leftRun(N, 0.0f), rightRun(N, 0.0f);
  for (int j = 1; j < N; ++j) {
    leftRun[j] = leftRun[j - 1] + Vector3::Distance(vertices[2 * j - 2], vertices[2 * j]);
    rightRun[j] = rightRun[j - 1] + Vector3::Distance(vertices[2 * j - 1], vertices[2 * j + 1]);
  }
  std::vector<Vector2> uv(static_cast<size_t>(2 * N));
  for (int j = 0; j < N; ++j) {
    // An edge of zero length gets u = 0 throughout instead of a division by zero.
    uv[2 * j] = {leftRun[N - 1] > 0 ? leftRun[j] / leftRun[N - 1] : 0.0f, 1.0f};
    uv[2 * j + 1] = {rightRun[N - 1] > 0 ? rightRun[j] / rightRun[N - 1] : 0.0f, 0.0f};
  }

  if (roundEnds) PinchEnds(vertices);

  std::vector<int> triangles;
  triangles.reserve(static_cast<size_t>(6 * N - 6));
  // Odd steps swap their order so that all triangles turn the same way, clockwise: two points give
  // (0,2,1) and (2,3,1).
  for (int n = 0; n <= 2 * N - 3; ++n) {
    if (n % 2 == 0) triangles.insert(triangles.end(), {n, n + 2, n + 1});
    else triangles.insert(triangles.end(), {n + 1, n + 2, n});
  }

  auto mesh = std::make_shared<engine::Mesh>("LineMesh");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->SetNormals(std::vector<Vector3>(static_cast<size_t>(2 * N), Vector3(0, 0, -1)));
  mesh->SetUV(std::move(uv));
  return mesh;
}

}  // namespace game

#include "game/scenery/Triangulator.h"

#include <algorithm>

namespace game {

Triangulator::Triangulator(std::span<const Vector2> points) : mPoints(points.begin(), points.end()) {}

float Triangulator::Area() const {
  const int n = static_cast<int>(mPoints.size());
  float a = 0.0f;
  for (int p = n - 1, q = 0; q < n; p = q++) a += mPoints[p].x * mPoints[q].y - mPoints[q].x * mPoints[p].y;
  return a * 0.5f;
}

bool Triangulator::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
  auto cross = [](Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; };
  return cross(C - B, P - B) >= 0.0f && cross(B - A, P - A) >= 0.0f && cross(A - C, P - C) >= 0.0f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
  const Vector2 A = mPoints[V[u]], B = mPoints[V[v]], C = mPoints[V[w]];
  // A reflex or flat corner is never an ear.
  if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < engine::Mathf::Epsilon) return false;
  for (int p = 0; p < n; ++p) {
    if (p == u || p == v || p == w) continue;
    if (InsideTriangle(A, B, C, mPoints[V[p]])) return false;
  }
  return true;
}

std::vector<int> Triangulator::Triangulate() const {
  std::vector<int> indices;
  const int n = static_cast<int>(mPoints.size());
  if (n < 3) return indices;

  // Walk the polygon counter-clockwise whatever its given order.
  std::vector<int> V(n);
  const bool ccw = Area() > 0.0f;
  for (int k = 0; k < n; ++k) V[k] = ccw ? k : n - 1 - k;

  int nv = n;
  int count = 2 * nv;  // a full lap without an ear means the polygon is not simple
  for (int v = nv - 1; nv > 2;) {
    if (count-- <= 0) return indices;
    int u = v;
    if (u >= nv) u = 0;
    v = u + 1;
    if (v >= nv) v = 0;
    int w = v + 1;
    if (w >= nv) w = 0;
    if (Snip(u, v, w, nv, V)) {
      indices.push_back(V[u]);
      indices.push_back(V[v]);
      indices.push_back(V[w]);
      V.erase(V.begin() + v);
      --nv;
      count = 2 * nv;
    }
  }
  // Ears were cut counter-clockwise; reversed they face the camera.
  std::reverse(indices.begin(), indices.end());
  return indices;
}

}  // namespace game

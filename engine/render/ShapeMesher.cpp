/*
 * Turns a shape description into a flat mesh of white vertices whose alpha holds the opacity.
 * Build sends rings and arcs to builders that work from two rims, and other shapes through
 * Outline, which yields a counter-clockwise loop, to BuildFilled. They append to one Builder,
 * whose positions, opacities and indices Build then moves into the Mesh with texture coordinates
 * and normals. Soft edges are extra bands, placed by Offset, that fade from full to zero opacity.
 */
#include "engine/render/ShapeMesher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {

namespace {
// The furthest a sharp corner may move in Offset, as a multiple of the offset distance.
constexpr float kMaxMiter = 3.0f;

// 0 degrees on +y, growing clockwise.
Vector2 OnCircle(float degrees) {
  // Sine goes to x and cosine to y, so 90 degrees gives (1, 0). Points taken at growing angles
  // therefore run clockwise, and loops built from them must be reversed where counter-clockwise
  // order is needed.
  const float r = degrees * Mathf::Deg2Rad;
  return {std::sin(r), std::cos(r)};
}

// Shoelace sum: positive for a counter-clockwise loop, negative for a clockwise one. The square
// (0,0), (1,0), (1,1), (0,1) gives +1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Compares each point with the last one kept, then the tail with the front, since the loop closes
// implicitly. The limit is a squared length, so points within 1e-6 units merge. A zero-length edge
// would have no direction for Offset to take a normal from.
void DropDuplicates(std::vector<Vector2>& p) {
  std::vector<Vector2> out;
  out.reserve(p.size());
  for (const Vector2& v : p)
    if (out.empty() || (v - out.back()).sqrMagnitude() > 1e-12f) out.push_back(v);
  while (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= 1e-12f) out.pop_back();
  p.swap(out);
}

void MakeCounterClockwise(std::vector<Vector2>& p) {
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
}

// A closed circle leaves out the end point, which would repeat the first: n = 4 gives 0, 90, 180
// and 270 degrees. An open arc keeps both ends and so has n + 1 points.
std::vector<Vector2> CirclePoints(float radius, int n, float start, float sweep, bool closed) {
  std::vector<Vector2> p;
  const int count = closed ? n : n + 1;
  for (int i = 0; i < count; ++i) p.push_back(OnCircle(start + sweep * i / n) * radius);
  return p;
}

// Vertices with an opacity, and triangles over them.
struct Builder {
  std::vector<Vector2> positions;
  std::vector<float> alpha;
  std::vector<int> triangles;

  // Returns the index of the first vertex added. Successive calls get consecutive indices, which
  // lets BuildArc treat several additions as one row.
  int Add(const std::vector<Vector2>& points, float a) {
    const int base = static_cast<int>(positions.size());
    positions.insert(positions.end(), points.begin(), points.end());
    alpha.insert(alpha.end(), points.size(), a);
    return base;
  }
  int Add(Vector2 point, float a) { return Add(std::vector<Vector2>{point}, a); }
  void Triangle(int a, int b, int c) {
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
  }
  // Quads between two rows of n corresponding vertices.
  void Strip(int rowA, int rowB, int n, bool closed) {
    // A closed row also joins its last vertex to its first, giving n quads instead of n - 1.
    const int last = closed ? n : n - 1;
    for (int i = 0; i < last; ++i) {
      const int j = (i + 1) % n;
      Triangle(rowA + i, rowA + j, rowB + j);
      Triangle(rowA + i, rowB + j, rowB + i);
    }
  }
  // A convex outline cut into slices from its top point down (zig-zag): wide, short triangles
  // rasterise in far fewer rows than thin wedges from the centre.
  void ConvexSlices(int row, const std::vector<Vector2>& loop) {
    // i walks forward from the top and j backward, taking turns, until no vertex is left between
    // them. A hexagon gives (0,1,5), (1,4,5), (1,2,4), (2,3,4), counted from the top: n - 2
    // triangles.
    const int n = static_cast<int>(loop.size());
    int topIndex = 0;
    for (int k = 1; k < n; ++k)
      if (loop[k].y > loop[topIndex].y) topIndex = k;
    auto at = [&](int k) { return row + (topIndex + k) % n; };
    int i = 0, j = n - 1;
    bool left = true;
    while (j - i >= 2) {
      if (left) {
        Triangle(at(i), at(i + 1), at(j));
        ++i;
      } else {
        Triangle(at(i), at(j - 1), at(j));
        --j;
      }
      left = !left;
    }
  }
  void Fan(int centre, int row, int n, bool closed) {
    const int last = closed ? n : n - 1;
    for (int i = 0; i < last; ++i) Triangle(centre, row + i, row + (i + 1) % n);
  }
  // A fading band outside a closed loop (inside when `distance` is negative).
  void SoftBand(const std::vector<Vector2>& loop, float distance) {
    if (loop.size() < 3 || distance == 0.0f) return;
    const int inner = Add(loop, 1.0f);
    // Offset returns one point per input point in the same order, so the two rows pair up in
    // Strip.
    const int outer = Add(ShapeMesher::Offset(loop, distance), 0.0f);
    Strip(inner, outer, static_cast<int>(loop.size()), true);
  }
};

void BuildFilled(const ShapeDesc& d, const std::vector<Vector2>& loop, Builder& b) {
  const int n = static_cast<int>(loop.size());
  if (d.lineWidth > 0.0f) {
    // The line grows inward, so its outer side stays on the shape's outline. Its inner side gets a
    // band of its own, which fades into the hole.
    const std::vector<Vector2> inner = ShapeMesher::Offset(loop, -d.lineWidth);
    const int outerRow = b.Add(loop, 1.0f);
    const int innerRow = b.Add(inner, 1.0f);
    b.Strip(outerRow, innerRow, n, true);
    b.SoftBand(loop, d.softEdge);
    b.SoftBand(inner, -d.softEdge);
    return;
  }
  // A polygon with its own points may be concave, where slicing would cover area outside it, so it
  // goes to Triangulate instead.
  const bool convex = d.shape == ShapeKind::Circle || d.shape == ShapeKind::RoundedBox ||
                      (d.shape == ShapeKind::Polygon && d.points.empty());
  const int row = b.Add(loop, 1.0f);
  if (convex) {
    b.ConvexSlices(row, loop);
  } else if (d.shape == ShapeKind::Star) {
    // A star isn't convex, but its points are placed round the origin, so a fan from there fills
    // it.
    b.Fan(b.Add(Vector2::zero(), 1.0f), row, n, true);
  } else {
    // Triangulate numbers vertices from 0 within the loop; adding row turns that into Builder
    // indices.
    for (int i : ShapeMesher::Triangulate(loop)) b.triangles.push_back(row + i);
  }
  b.SoftBand(loop, d.softEdge);
}

void BuildRing(const ShapeDesc& d, float outerRadius, float innerRadius, int n, Builder& b) {
  const std::vector<Vector2> outer = CirclePoints(outerRadius, n, 0, 360, true);
  const std::vector<Vector2> inner = CirclePoints(innerRadius, n, 0, 360, true);
  const int o = b.Add(outer, 1.0f), i = b.Add(inner, 1.0f);
  b.Strip(o, i, n, true);
  std::vector<Vector2> ccwOuter(outer.rbegin(), outer.rend()), ccwInner(inner.rbegin(), inner.rend());
  b.SoftBand(ccwOuter, d.softEdge);
  // The negative distance moves the band into the hole. At radius 0 the inner rim is a single
  // point and there is no hole to fade into.
  if (innerRadius > 0.0f) b.SoftBand(ccwInner, -d.softEdge);
}

void BuildArc(const ShapeDesc& d, float outerRadius, float innerRadius, int fullSegments, Builder& b) {
  const float sweep = Mathf::Clamp(d.arcAngle, -360.0f, 360.0f);
  // Takes the arc's share of a full circle's segments: 63 segments and a 90 degree sweep give
  // ceil(15.75) = 16.
  const int n = std::max(2, static_cast<int>(std::ceil(fullSegments * std::fabs(sweep) / 360.0f)));
  const std::vector<Vector2> outer = CirclePoints(outerRadius, n, d.startAngle, sweep, false);
  const std::vector<Vector2> inner = CirclePoints(innerRadius, n, d.startAngle, sweep, false);
  const int o = b.Add(outer, 1.0f), i = b.Add(inner, 1.0f);
  b.Strip(o, i, n + 1, false);

  // The closed outline: outer arc, end cap, inner arc back, start cap.
  std::vector<Vector2> loop(outer);
  const float mid = (outerRadius + innerRadius) * 0.5f, half = (outerRadius - innerRadius) * 0.5f;
  const float end = d.startAngle + sweep, dir = sweep >= 0 ? 1.0f : -1.0f;
  // A cap is a half turn round the point midway across the band, from `from` to `to`, starting
  // at `phase` and bulging away from the arc.
  auto cap = [&](float angle, float phase, const Vector2& from, const Vector2& to) {
    // Without round caps nothing is added to the loop, and the outline runs straight from one rim
    // to the other.
    if (!d.roundCaps || half <= 0.0f) return;
    const Vector2 centre = OnCircle(angle) * mid;
    const int capSegments = std::max(4, fullSegments / 4);
    std::vector<Vector2> arc;
    for (int k = 1; k < capSegments; ++k) arc.push_back(centre + OnCircle(phase + dir * 180.0f * k / capSegments) * half);
    const int c = b.Add(centre, 1.0f);
    // The start point, the arc and the end point must be added back to back: Fan reads them as one
    // row of capSegments + 1 vertices.
    const int row = b.Add(from, 1.0f);
    b.Add(arc, 1.0f);
    b.Add(to, 1.0f);
    b.Fan(c, row, capSegments + 1, false);
    // The cap's points also join the outline, so the soft band follows the cap instead of cutting
    // across it.
    loop.insert(loop.end(), arc.begin(), arc.end());
  };
  // The order of these steps is the order of the outline. The phase makes each cap begin on the
  // rim just reached: the outer one at the end, the inner one, half a turn further, at the start.
  cap(end, end, outer.back(), inner.back());
  loop.insert(loop.end(), inner.rbegin(), inner.rend());
  cap(d.startAngle, d.startAngle + 180.0f, inner.front(), outer.front());
  // With an inner radius of 0 the inner arc is the same point repeated n + 1 times; this leaves
  // one.
  DropDuplicates(loop);
  MakeCounterClockwise(loop);
  b.SoftBand(loop, d.softEdge);
}
}  // namespace

// An explicit count of 3 or more wins. Otherwise a segment covers about 5 pixels: radius 1 at 50
// pixels per unit has a circumference of 314, hence 63 segments. Without a scale the count grows
// with the radius in local units.
int ShapeMesher::CircleSegments(const ShapeDesc& d, float radius) {
  if (d.segments >= 3) return std::min(d.segments, 1024);
  if (d.pixelsPerUnit > 0) {
    const float circumference = 2.0f * Mathf::PI * std::fabs(radius) * d.pixelsPerUnit;
    return Mathf::Clamp(static_cast<int>(std::ceil(circumference / 5.0f)), 12, 160);
  }
  return Mathf::Clamp(static_cast<int>(24.0f + std::fabs(radius) * 40.0f), 24, 128);
}

std::vector<Vector2> ShapeMesher::Outline(const ShapeDesc& d) {
  std::vector<Vector2> p;
  switch (d.shape) {
    case ShapeKind::Circle:
      if (d.radius > 0) p = CirclePoints(d.radius, CircleSegments(d, d.radius), 0, 360, true);
      break;
    case ShapeKind::RoundedBox: {
      const float hw = std::fabs(d.size.x) * 0.5f, hh = std::fabs(d.size.y) * 0.5f;
      if (hw <= 0 || hh <= 0) break;
      // The corner radius can't exceed half the shorter side, or neighbouring corners would
      // overlap. At that limit a square becomes a circle.
      const float r = Mathf::Clamp(d.cornerRadius, 0.0f, std::min(hw, hh));
      const int k = r > 0 ? std::max(2, CircleSegments(d, r) / 4) : 0;
      const Vector2 centres[4] = {{hw - r, -(hh - r)}, {hw - r, hh - r}, {-(hw - r), hh - r}, {-(hw - r), -(hh - r)}};
      for (int c = 0; c < 4; ++c) {
        // Counter-clockwise from the bottom-right corner, each corner a quarter turn.
        const float from = -90.0f + 90.0f * c;
        // Both ends of the quarter turn are included, so the straight sides are simply the gaps
        // between one corner's last point and the next one's first.
        for (int i = 0; i <= k; ++i) {
          const float a = (from + (k > 0 ? 90.0f * i / k : 45.0f)) * Mathf::Deg2Rad;
          p.push_back(centres[c] + Vector2(std::cos(a), std::sin(a)) * (k > 0 ? r : 0.0f));
          if (k == 0) break;
        }
      }
      if (r <= 0) p = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
      break;
    }
    case ShapeKind::Polygon:
      if (!d.points.empty()) p = d.points;
      else if (d.sides >= 3 && d.radius > 0) p = CirclePoints(d.radius, d.sides, d.startAngle, 360, true);
      break;
    case ShapeKind::Arrow: {
      const float length = std::fabs(d.size.x), hw = std::fabs(d.size.y) * 0.5f, sw = std::fabs(d.shaftWidth) * 0.5f;
      if (length <= 0 || hw <= 0) break;
      // A head as long as the arrow leaves no room for a shaft, and the plain triangle below is
      // used. Size (4, 2) with head length 1 puts the tail at x = -2, the head's base at 1 and the
      // tip at 2.
      const float head = Mathf::Clamp(d.headLength, 0.0f, length);
      const float x0 = -length * 0.5f, xh = length * 0.5f - head, xt = length * 0.5f;
      if (sw > 0 && xh > x0) p = {{x0, -sw}, {xh, -sw}, {xh, -hw}, {xt, 0}, {xh, hw}, {xh, sw}, {x0, sw}};
      else p = {{xh, -hw}, {xt, 0}, {xh, hw}};
      break;
    }
    case ShapeKind::Star:
      if (d.sides >= 2 && d.radius > 0) {
        // Tips and notches alternate every 180 / sides degrees: 5 sides give 10 points, 36 degrees
        // apart.
        for (int i = 0; i < d.sides * 2; ++i)
          p.push_back(OnCircle(d.startAngle + 180.0f * i / d.sides) * (i % 2 == 0 ? d.radius : d.innerRadius));
      }
      break;
    // These have two rims, not one loop; Build makes them directly, and here they come out empty.
    case ShapeKind::Ring:
    case ShapeKind::Arc:
      break;
  }
  DropDuplicates(p);
  // Callers get either an empty loop or at least three points enclosing some area, in
  // counter-clockwise order.
  if (p.size() < 3 || std::fabs(SignedArea(p)) < 1e-12f) return {};
  MakeCounterClockwise(p);
  return p;
}

std::vector<Vector2> ShapeMesher::Offset(const std::vector<Vector2>& loop, float distance, bool closed) {
  const size_t n = loop.size();
  if (n < 2 || distance == 0.0f) return loop;
  const float side = SignedArea(loop) >= 0 ? 1.0f : -1.0f;  // outward is to the right of a CCW walk
  auto normal = [&](Vector2 from, Vector2 to) {
    const Vector2 e = (to - from).normalized();
    return Vector2(e.y, -e.x) * side;
  };
  std::vector<Vector2> out(n);
  for (size_t i = 0; i < n; ++i) {
    const bool first = i == 0, last = i + 1 == n;
    Vector2 n1 = (!closed && first) ? Vector2{} : normal(loop[(i + n - 1) % n], loop[i]);
    Vector2 n2 = (!closed && last) ? Vector2{} : normal(loop[i], loop[(i + 1) % n]);
    // The end of an open line has one edge only, so that edge's normal serves for both sides.
    if (n1.sqrMagnitude() == 0) n1 = n2;
    if (n2.sqrMagnitude() == 0) n2 = n1;
    Vector2 m = n1 + n2;
    const float len = m.magnitude();
    // Where the line folds back on itself the two normals cancel out and their sum has no usable
    // direction.
    m = len < 1e-4f ? n1 : m / len;
    const float cosHalf = Vector2::Dot(m, n1);
    // Moving along the bisector by 1 / cosHalf keeps both edges at the full distance. A right
    // angle has cosHalf 0.707, so a square's corner offset by 1 moves 1.414, that is by (1, 1).
    // Sharper corners stop at kMaxMiter.
    const float scale = cosHalf > 1.0f / kMaxMiter ? 1.0f / cosHalf : kMaxMiter;
    out[i] = loop[i] + m * (distance * scale);
  }
  return out;
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other vertex, until
// three vertices remain. The result indexes the caller's points.
std::vector<int> ShapeMesher::Triangulate(const std::vector<Vector2>& polygon) {
  std::vector<int> result;
  const int n = static_cast<int>(polygon.size());
  if (n < 3) return result;
  std::vector<int> v(n);
  for (int i = 0; i < n; ++i) v[i] = i;
  // The ear test below takes a left turn as convex, so a clockwise polygon is walked backwards;
  // its indices still refer to the original order.
  if (SignedArea(polygon) < 0) std::reverse(v.begin(), v.end());

  auto inside = [](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // The comparisons are strict, so a vertex lying exactly on a triangle's edge does not block
    // the ear.
    return Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) > 0;
  };
  int guard = n * n;
  while (v.size() > 3 && guard-- > 0) {
    const int m = static_cast<int>(v.size());
    bool clipped = false;
    for (int i = 0; i < m; ++i) {
      const int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
      const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (Cross(b - a, c - b) <= 1e-12f) continue;  // reflex or flat: not an ear
      bool empty = true;
      for (int k = 0; k < m && empty; ++k) {
        const int ik = v[k];
        if (ik == ia || ik == ib || ik == ic) continue;
        if (inside(polygon[ik], a, b, c)) empty = false;
      }
      if (!empty) continue;
      result.insert(result.end(), {ia, ib, ic});
      v.erase(v.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // a self-touching outline: fan what is left rather than loop forever
  }
  // In the normal case this adds the last triangle: a square first loses ear (3,0,1), then gets
  // (1,2,3) here.
  for (size_t i = 1; i + 1 < v.size(); ++i) result.insert(result.end(), {v[0], v[i], v[i + 1]});
  return result;
}

void ShapeMesher::Build(const ShapeDesc& d, Mesh& mesh) {
  Builder b;
  const float soft = std::max(0.0f, d.softEdge);
  ShapeDesc desc = d;
  // SoftBand takes a negative distance as inward, so a negative soft edge is raised to 0 and adds
  // no band.
  desc.softEdge = soft;
  if (d.shape == ShapeKind::Ring || d.shape == ShapeKind::Arc) {
    // The radii may come in either order; the larger becomes the outer rim. Equal radii leave no
    // band and the mesh stays empty.
    const float outer = std::max(d.radius, d.innerRadius), inner = std::max(0.0f, std::min(d.radius, d.innerRadius));
    if (outer > inner && outer > 0) {
      const int n = CircleSegments(d, outer);
      // A full turn has no ends, so such an arc is built as a ring, without caps or a seam.
      if (d.shape == ShapeKind::Ring || std::fabs(d.arcAngle) >= 360.0f) BuildRing(desc, outer, inner, n, b);
      else if (std::fabs(d.arcAngle) > 1e-3f) BuildArc(desc, outer, inner, n, b);
    }
  } else {
    const std::vector<Vector2> loop = Outline(d);
    if (!loop.empty()) BuildFilled(desc, loop, b);
  }

  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<Vector3> normals;
  Vector2 lo{0, 0}, hi{0, 0};
  if (!b.positions.empty()) {
    // Starts from a real vertex, not the origin, which may lie outside the shape.
    lo = hi = b.positions[0];
    for (const Vector2& p : b.positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  // Keeps the divisions below finite when the extent is zero. The bounds include the soft band, so
  // texture coordinates reach 0 and 1 at its outer edge.
  const Vector2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
  for (size_t i = 0; i < b.positions.size(); ++i) {
    const Vector2& p = b.positions[i];
    vertices.emplace_back(p.x, p.y, 0.0f);
    colors.emplace_back(1.0f, 1.0f, 1.0f, b.alpha[i]);
    uv.emplace_back((p.x - lo.x) / span.x, (p.y - lo.y) / span.y);
    normals.emplace_back(0.0f, 0.0f, -1.0f);
  }
  // Runs for an empty shape too, so a reused mesh never keeps its earlier geometry.
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetTriangles(std::move(b.triangles));
  mesh.SetColors(std::move(colors));
  mesh.SetUV(std::move(uv));
  mesh.SetNormals(std::move(normals));
}

}  // namespace engine

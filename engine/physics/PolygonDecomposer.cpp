#include "engine/physics/PolygonDecomposer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine {

namespace {

// Geometry runs in double: outlines come rounded to 3 decimals and collinear runs are common
// (a flat water surface), so float cross products would misjudge them.
struct P {
  double x, y;
};

P ToP(Vector2 v) { return {v.x, v.y}; }
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Dot(P o, P a, P b) { return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y); }
double Dist2(P a, P b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

double Area2(const std::vector<P>& pts) {
  double s = 0;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) s += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
  return s;
}

// Points closer than this (squared, units^2) count as the same point.
constexpr double kSamePoint2 = 1e-10;

// Sign of a cross product, treating results tiny against the segment lengths as zero.
int Orientation(P a, P b, P c) {
  double cr = Cross(a, b, c);
  double scale = std::sqrt(Dist2(a, b) * Dist2(a, c));
  if (std::fabs(cr) <= 1e-12 * scale) return 0;
  return cr > 0 ? 1 : -1;
}

bool OnSegment(P a, P b, P p) {
  return std::min(a.x, b.x) - 1e-12 <= p.x && p.x <= std::max(a.x, b.x) + 1e-12 && std::min(a.y, b.y) - 1e-12 <= p.y &&
         p.y <= std::max(a.y, b.y) + 1e-12;
}

// Segments a-b and c-d cross or touch.
bool SegmentsMeet(P a, P b, P c, P d) {
  int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
         (o4 == 0 && OnSegment(c, d, b));
}

// Every point on the line through the first point and the one farthest from it.
bool OnOneLine(const std::vector<P>& pts) {
  size_t far = 0;
  for (size_t k = 1; k < pts.size(); ++k)
    if (Dist2(pts[0], pts[k]) > Dist2(pts[0], pts[far])) far = k;
  const double scale = Dist2(pts[0], pts[far]);
  for (const P& p : pts)
    if (std::fabs(Cross(pts[0], pts[far], p)) > 1e-9 * std::max(scale, 1e-12)) return false;
  return true;
}

std::string FirstCrossing(const std::vector<P>& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    P a = pts[i], b = pts[(i + 1) % n];
    // Adjacent edge folding straight back over this one (a spike of no width).
    P c = pts[(i + 2) % n];
    if (Orientation(a, b, c) == 0 && Dot(b, a, c) > 0)
      return "edges " + std::to_string(i) + " and " + std::to_string((i + 1) % n) + " fold back over each other";
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // adjacent through the closing edge
      if (SegmentsMeet(a, b, pts[j], pts[(j + 1) % n]))
        return "edges " + std::to_string(i) + " and " + std::to_string(j) + " cross";
    }
  }
  return {};
}

// Drops points where the outline goes straight on; they only make slivers.
std::vector<P> DropStraightPoints(std::vector<P> pts) {
  bool changed = true;
  while (changed && pts.size() > 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() > 3; ++i) {
      P prev = pts[(i + pts.size() - 1) % pts.size()], cur = pts[i], next = pts[(i + 1) % pts.size()];
      double len = std::sqrt(Dist2(prev, cur) * Dist2(cur, next));
      if (std::fabs(Cross(prev, cur, next)) <= 1e-9 * len && Dot(cur, prev, next) < 0) {
        pts.erase(pts.begin() + static_cast<long>(i));
        changed = true;
        --i;
      }
    }
  }
  return pts;
}

bool InTriangle(P a, P b, P c, P p) { return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0; }

// Ear clipping of a counter-clockwise simple polygon; triangles as vertex indices.
std::vector<std::vector<int>> Triangulate(const std::vector<P>& pts) {
  std::vector<std::vector<int>> tris;
  std::vector<int> idx(pts.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  auto isEar = [&](size_t k) {
    const size_t m = idx.size();
    int ia = idx[(k + m - 1) % m], ib = idx[k], ic = idx[(k + 1) % m];
    P a = pts[ia], b = pts[ib], c = pts[ic];
    if (Cross(a, b, c) <= 0) return false;
    for (size_t j = 0; j < m; ++j) {
      int ip = idx[j];
      if (ip == ia || ip == ib || ip == ic) continue;
      P p = pts[ip];
      // Only reflex (or straight) corners can lie inside an ear.
      P pp = pts[idx[(j + m - 1) % m]], pn = pts[idx[(j + 1) % m]];
      if (Cross(pp, p, pn) > 0) continue;
      if (InTriangle(a, b, c, p)) return false;
    }
    return true;
  };
  while (idx.size() > 3) {
    const size_t m = idx.size();
    size_t ear = m;
    for (size_t k = 0; k < m && ear == m; ++k)
      if (isEar(k)) ear = k;
    if (ear == m) {
      // Rounding left no clean ear: clip the most convex corner so the outline still fills.
      double best = -1;
      for (size_t k = 0; k < m; ++k) {
        double cr = Cross(pts[idx[(k + m - 1) % m]], pts[idx[k]], pts[idx[(k + 1) % m]]);
        if (cr > best) best = cr, ear = k;
      }
    }
    tris.push_back({idx[(ear + m - 1) % m], idx[ear], idx[(ear + 1) % m]});
    idx.erase(idx.begin() + static_cast<long>(ear));
  }
  tris.push_back({idx[0], idx[1], idx[2]});
  return tris;
}

uint64_t EdgeKey(int a, int b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Joins piece q into p across their shared edge a->b (in p) / b->a (in q) when the result stays
// convex and small enough. Returns the joined piece or an empty list.
std::vector<int> TryJoin(const std::vector<P>& pts, const std::vector<int>& p, const std::vector<int>& q, int a, int b,
                         int maxVertices) {
  if (static_cast<int>(p.size() + q.size()) - 2 > maxVertices) return {};
  std::vector<int> joined;
  // p from b around to a, then q's vertices strictly between a and b.
  size_t pb = static_cast<size_t>(std::find(p.begin(), p.end(), b) - p.begin());
  for (size_t k = 0; k < p.size(); ++k) joined.push_back(p[(pb + k) % p.size()]);  // ends with a
  size_t qa = static_cast<size_t>(std::find(q.begin(), q.end(), a) - q.begin());
  for (size_t k = 1; k + 1 < q.size(); ++k) joined.push_back(q[(qa + k) % q.size()]);
  const size_t n = joined.size();
  for (size_t k = 0; k < n; ++k) {
    if (joined[k] != a && joined[k] != b) continue;
    P prev = pts[joined[(k + n - 1) % n]], cur = pts[joined[k]], next = pts[joined[(k + 1) % n]];
    if (Cross(prev, cur, next) < -1e-12) return {};
  }
  return joined;
}

std::vector<std::vector<int>> MergeConvex(const std::vector<P>& pts, std::vector<std::vector<int>> pieces,
                                          int maxVertices) {
  std::vector<bool> alive(pieces.size(), true);
  std::unordered_map<uint64_t, size_t> owner;  // directed edge -> piece
  auto index = [&](size_t id, bool add) {
    const auto& piece = pieces[id];
    for (size_t k = 0; k < piece.size(); ++k) {
      uint64_t key = EdgeKey(piece[k], piece[(k + 1) % piece.size()]);
      if (add) owner[key] = id;
      else owner.erase(key);
    }
  };
  for (size_t id = 0; id < pieces.size(); ++id) index(id, true);
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t id = 0; id < pieces.size(); ++id) {
      if (!alive[id]) continue;
      for (size_t k = 0; k < pieces[id].size(); ++k) {
        int a = pieces[id][k], b = pieces[id][(k + 1) % pieces[id].size()];
        auto it = owner.find(EdgeKey(b, a));
        if (it == owner.end() || it->second == id || !alive[it->second]) continue;
        size_t other = it->second;
        std::vector<int> joined = TryJoin(pts, pieces[id], pieces[other], a, b, maxVertices);
        if (joined.empty()) continue;
        index(id, false);
        index(other, false);
        alive[other] = false;
        pieces[id] = std::move(joined);
        index(id, true);
        merged = true;
        k = static_cast<size_t>(-1);  // walk the grown piece's edges again
      }
    }
  }
  std::vector<std::vector<int>> out;
  for (size_t id = 0; id < pieces.size(); ++id)
    if (alive[id]) out.push_back(std::move(pieces[id]));
  return out;
}

}  // namespace

float PolygonDecomposer::SignedArea(const std::vector<Vector2>& points) {
  if (points.size() < 3) return 0;
  std::vector<P> pts;
  pts.reserve(points.size());
  for (Vector2 v : points) pts.push_back(ToP(v));
  return static_cast<float>(Area2(pts) * 0.5);
}

std::string PolygonDecomposer::Validate(const std::vector<Vector2>& outline) {
  if (outline.size() < 3) return "needs at least 3 points (has " + std::to_string(outline.size()) + ")";
  std::vector<P> pts;
  pts.reserve(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    if (!std::isfinite(outline[i].x) || !std::isfinite(outline[i].y))
      return "point " + std::to_string(i) + " is not a finite number";
    pts.push_back(ToP(outline[i]));
  }
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j)
      if (Dist2(pts[i], pts[j]) < kSamePoint2)
        return "points " + std::to_string(i) + " and " + std::to_string(j) + " are the same point " +
               outline[i].ToString();
  double area = std::fabs(Area2(pts)) * 0.5;
  double extent = 0;
  for (const P& p : pts) extent = std::max({extent, std::fabs(p.x - pts[0].x), std::fabs(p.y - pts[0].y)});
  const bool noArea = area <= 1e-9 * std::max(extent * extent, 1e-12);
  if (noArea && OnOneLine(pts)) return "has no area (its points are collinear)";
  // A figure eight's two lobes cancel to no area, yet it is no line: it crosses itself.
  if (std::string crossing = FirstCrossing(pts); !crossing.empty()) return "crosses itself (" + crossing + ")";
  if (noArea) return "has no area";
  return {};
}

std::vector<std::vector<Vector2>> PolygonDecomposer::Decompose(const std::vector<Vector2>& outline, int maxVertices) {
  std::vector<std::vector<Vector2>> out;
  if (outline.size() < 3) return out;
  maxVertices = std::max(maxVertices, 3);
  std::vector<P> pts;
  pts.reserve(outline.size());
  for (Vector2 v : outline) pts.push_back(ToP(v));
  if (Area2(pts) < 0) std::reverse(pts.begin(), pts.end());
  pts = DropStraightPoints(std::move(pts));
  std::vector<std::vector<int>> pieces;
  if (static_cast<int>(pts.size()) <= maxVertices && [&] {
        for (size_t k = 0; k < pts.size(); ++k)
          if (Cross(pts[(k + pts.size() - 1) % pts.size()], pts[k], pts[(k + 1) % pts.size()]) < 0) return false;
        return true;
      }()) {
    std::vector<int> all(pts.size());
    for (size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    pieces.push_back(std::move(all));  // already convex and small: one piece
  } else {
    pieces = MergeConvex(pts, Triangulate(pts), maxVertices);
  }
  out.reserve(pieces.size());
  for (const auto& piece : pieces) {
    std::vector<Vector2> poly;
    poly.reserve(piece.size());
    for (int k : piece) poly.emplace_back(static_cast<float>(pts[k].x), static_cast<float>(pts[k].y));
    out.push_back(std::move(poly));
  }
  return out;
}

}  // namespace engine

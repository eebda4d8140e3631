/*
 * Finds a point on a polyline by walking its segments from the first point, either to an arc
 * length or to a fraction of the total. Both walks measure the whole line, step over whole
 * segments while tracking the length walked, and interpolate in the segment where they stop.
 * Nothing is kept between calls.
 */
#include "game/toolkit/PolylineWalk.h"

#include <cmath>

#include "engine/core/Log.h"

namespace game {

using engine::Mathf::Clamp01;
using engine::Vector2;

namespace {
// Below this a length counts as none: the walk returns the segment's start instead of dividing.
constexpr float kTiny = 0.001f;

Vector2 Lerp(Vector2 a, Vector2 b, float u) { return a + (b - a) * u; }
}  // namespace

void PolylineWalk::WarnNull() { engine::Log::Warning("Waypoints2D | Points is Null"); }
void PolylineWalk::WarnEmpty() { engine::Log::Warning("Waypoints2D | Points Length is 0"); }

float PolylineWalk::TotalLength(std::span<const Vector2> points) {
  float total = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) total += Vector2::Distance(points[i], points[i + 1]);
  return total;
}

Vector2 PolylineWalk::AtDistance(std::span<const Vector2> points, float distance) {
  if (points.empty()) {
    WarnEmpty();
    return Vector2::zero();
  }
  if (points.size() == 1) return points[0];
  // A NaN distance counts as 0 and gives the first point.
  if (std::isnan(distance)) distance = 0;
  const float total = TotalLength(points);
  const size_t n = points.size();
  Vector2 a = points[0], b = points[1];
  float walked = 0;
  size_t i = 0;
  // Step whole segments while the distance lies beyond them; the last one takes the rest.
  for (; i + 2 < n; ++i) {
    const float len = Vector2::Distance(a, points[i + 1]);
    // With segments of 3 and 4, distance 5 passes the first (5 > 3) and ends at (5 - 3) / 4 = 0.5
    // of the second.
    if (!(distance > walked + len)) break;
    a = points[i + 1];
    walked += len;
    b = points[i + 2];
  }
  const float segment = total < kTiny ? 0.0f : Vector2::Distance(points[i], points[i + 1]);
  if (std::fabs(segment) < kTiny || total < kTiny) return a;
  return Lerp(a, b, Clamp01((distance - walked) / segment));
}

Vector2 PolylineWalk::AtFraction(std::span<const Vector2> points, float fraction, bool onlyPoints) {
  if (points.empty()) {
    WarnEmpty();
    return Vector2::zero();
  }
  if (points.size() == 1) return points[0];
  const float t = std::isnan(fraction) ? 0.0f : Clamp01(fraction);
  const float total = TotalLength(points);
  const size_t n = points.size();
  Vector2 a = points[0], b = points[1];
  float walked = 0;
  size_t i = 0;
  for (; i + 2 < n; ++i) {
    const float len = Vector2::Distance(a, points[i + 1]);
    if (total <= 0.0f || !(t > (walked + len) / total)) break;
    a = points[i + 1];
    walked += len;
    b = points[i + 2];
  }
  // Here the segment is a share of the total, so the kTiny test is relative: a segment under a
  // thousandth of the whole line gives its start vertex.
  const float segment = total < kTiny ? 0.0f : Vector2::Distance(points[i], points[i + 1]) / total;
  if (std::fabs(segment) < kTiny || total < kTiny) return a;
  float u = Clamp01((t - walked / total) / segment);
  if (onlyPoints) u = engine::Mathf::RoundToEven(u);
  return Lerp(a, b, u);
}

}  // namespace game

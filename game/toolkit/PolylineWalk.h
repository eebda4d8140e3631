#pragma once
// PolylineWalk: the walk along a polyline behind Sys.Waypoints2DLerp, Sys.Waypoints2DLerp01 and
// ExtensionMethod.Lerp (trails, the ball's rim, grass roots), kept in one place so the three
// agree on every edge: an empty array warns and gives the zero vector, one point gives that
// point, and a segment (or a whole polyline) shorter than 0.001 gives the vertex the walk
// reached instead of dividing by its length.

#include <span>

#include "engine/core/Math.h"

namespace game {

class PolylineWalk {
 public:
  /// The point at arc length `distance` from the first point; clamped to the ends.
  static engine::Vector2 AtDistance(std::span<const engine::Vector2> points, float distance);
  /// The point at `fraction` (clamped to [0, 1]) of the whole length. With `onlyPoints` the
  /// position inside the reached segment rounds to its start or end (halves to the start).
  static engine::Vector2 AtFraction(std::span<const engine::Vector2> points, float fraction, bool onlyPoints);

  /// The warnings shared by every polyline helper.
  static void WarnNull();
  static void WarnEmpty();

 private:
  static float TotalLength(std::span<const engine::Vector2> points);
};

}  // namespace game

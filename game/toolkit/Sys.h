#pragma once
// Sys: the game's small numeric, interpolation, geometry, pointer and UI hit-test helpers. All
// static and stateless; the few that read the outside world say so (main camera, screen,
// pointer, the shared Random, the settings store).
//
// Angles are degrees. PointOnCircle and AngleToVector2 measure them from +y, clockwise
// (x = sin, y = cos): the ball's ring of points and its skin are built on that convention.
// Where a helper would divide by an empty range (Map, SmoothStep, the InverseLerps) it takes
// the position as 0 instead of producing NaN.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class RectTransform;
class Texture;
class Transform;
}  // namespace engine

namespace game {

class Sys {
 public:
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;
  using Color = engine::Color;

  // ---- interpolation ----

  /// The parabola through a at t = 0, b at t = 0.5 and c at t = 1; t clamped to [0, 1].
  static float WaveLerp(float a, float b, float c, float t);
  static Vector2 Wave2DLerp(Vector2 a, Vector2 b, Vector2 c, float t);
  static Vector3 Wave3DLerp(const Vector3& a, const Vector3& b, const Vector3& c, float t);
  /// Same curve as Wave2DLerp: it passes through p1.
  static Vector2 GetCurvePoint(Vector2 p0, Vector2 p1, Vector2 p2, float val);
  /// Quadratic Bezier with control point p1 (does not pass through it); val clamped.
  static Vector2 GetCurvePointSimple(Vector2 p0, Vector2 p1, Vector2 p2, float val);
  /// Fade in over the first `fadeTime` of [0, 1], hold 1, fade out over the last `fadeTime`.
  /// fadeTime is clamped to [0.0001, 0.5], so the two fades never overlap.
  static float EvaluateSmoothEnvelope(float t, float fadeTime);
  /// Map val from [inMin, inMax] onto [outMin, outMax]; the five-argument form clamps.
  static float Map(float val, float inMin, float inMax, float outMin, float outMax, bool clamp);
  static float Map(float val, float inMin, float inMax, float outMin, float outMax);
  /// Sine-shaped ease between a and b (in-out, in, out); t clamped.
  static float SmoothLerp(float a, float b, float t);
  static float SmoothLerpIN(float a, float b, float t);
  static float SmoothLerpOUT(float a, float b, float t);
  static Vector2 Vector2SLerp(Vector2 a, Vector2 b, float t);
  static Vector3 Vector3SLerp(const Vector3& a, const Vector3& b, float t);
  /// Where `value` projects onto the line from a to b, 0 at a and 1 at b, not clamped.
  static float Vector2_InverseLerp(Vector2 a, Vector2 b, Vector2 value);
  static float Vector3_InverseLerp(const Vector3& a, const Vector3& b, const Vector3& value);
  /// Smoothstep of x between edges a and b, in [0, 1].
  static float SmoothStep(float a, float b, float x);

  // ---- numbers ----

  /// Wraps t into the inclusive range [min, max] (min - 1 gives max). Bounds given in reverse
  /// order are swapped.
  static int RangeRepeat(int t, int min, int max);
  static float MathDist(float a, float b);
  /// Whichever of a and b is larger in magnitude (b on a tie).
  static float MaxAbs(float a, float b);
  static int BoolToInt(bool val);
  /// True exactly when val > 0.
  static bool IntToBool(int val);
  /// -1 or +1 with equal chance (one draw from the shared Random).
  static int RandomSign();
  static bool RandomBool();
  /// Angle rounded to the nearest multiple of step, halves to the even multiple. A zero step
  /// leaves the angle as it is.
  static float StepAngle(float angle, float step);
  static int StepAngle(float angle, int step);
  static int StepAngle(int angle, int step);

  // ---- geometry ----

  /// (center.x + radius * sin, center.y + radius * cos) of `angle` degrees.
  static Vector2 PointOnCircle(float angle, float radius, Vector2 center);
  static Vector2 PointOnCircle(float angle, float radius);
  static Vector2 PointOnCircle(float angle, Vector2 center);
  static Vector2 PointOnCircle(float angle);
  /// Unit vector of `angle` on the PointOnCircle convention.
  static Vector2 AngleToVector2(float angle);
  /// Unsigned turn in degrees at p1 of the path p0 -> p1 -> p2 (0 for degenerate legs).
  static float AnglePoints(Vector2 p0, Vector2 p1, Vector2 p2);
  static Vector2 Vector2Center(Vector2 a, Vector2 b);
  /// Counter-clockwise rotation by `degrees`.
  static Vector2 Vector2Rotate(Vector2 v, float degrees);
  /// The axis unit vector of vec's dominant component; signed like vec unless `abs`.
  static Vector2 Vector2Straight(Vector2 vec, bool abs);
  static Vector2 Vector2Straight(Vector2 vec);
  static Vector2 Vector2Abs(Vector2 v);
  static Vector3 Vector3Abs(const Vector3& v);
  static Vector2 Abs(Vector2 v);
  static Vector3 Abs(const Vector3& v);
  /// True when p is inside the triangle PQR (either winding). A point on an edge counts as
  /// inside when PQR runs counter-clockwise, outside when it runs clockwise.
  static bool PointInTriangle(Vector2 p, Vector2 P, Vector2 Q, Vector2 R);
  /// Sum of the lengths of consecutive segments (0 for fewer than two points).
  static float GetArrayDistance(std::span<const Vector2> points);
  static float GetArrayDistance(std::span<const Vector3> points);

  // ---- polylines ----

  /// The point at arc length d along the polyline (clamped to its ends). A null or empty array
  /// warns and gives the zero vector; one point gives that point.
  static Vector2 Waypoints2DLerp(std::span<const Vector2> points, float d);
  static Vector2 Waypoints2DLerp(const std::vector<Vector2>* points, float d);
  /// Over the world positions (x, y) of the transforms, in order; null entries are skipped
  /// with an error.
  static Vector2 Waypoints2DLerp(std::span<engine::Transform* const> points, float t);
  static Vector2 Waypoints2DLerp(std::span<const engine::Ref<engine::Transform>> points, float t);
  /// The same walk with t the fraction (clamped to [0, 1]) of the whole length.
  static Vector2 Waypoints2DLerp01(std::span<const Vector2> points, float t);
  static Vector2 Waypoints2DLerp01(const std::vector<Vector2>* points, float t);
  static Vector2 Waypoints2DLerp01(std::span<engine::Transform* const> points, float t);
  static Vector2 Waypoints2DLerp01(std::span<const engine::Ref<engine::Transform>> points, float t);

  // ---- pointer and camera (read the main camera, the screen and the pointer) ----

  /// The pointer's offset from the centre of the screen in world units of the main camera (the
  /// camera's own position is not added); with `snap`, rounded to the nearest 0.25 (halves to
  /// the even multiple). Zero, after one error line, without a main camera.
  static Vector2 MouseWorldPos(bool snap);
  /// Screen point m (pixels) to world for an orthographic half-height o, around the main
  /// camera's position and with its aspect.
  static Vector2 MouseToWorldOrthographic(Vector2 m, float o);
  /// The same without the camera's position.
  static Vector2 MouseToWorldOrthographicDelta(Vector2 m, float o);
  /// 1 up to `fadeStart` world units (x-y plane) from the main camera, falling linearly to 0
  /// over the next 10. 1 when there is no camera or transform (logged once).
  static float GetCameraFadeVolume(const engine::Transform* transform, float fadeStart);
  static float GetCameraFadeVolume(const engine::Transform* transform);

  // ---- UI ----

  /// True when the screen point (pixels, origin bottom-left) lies inside one of the rectangles:
  /// left and bottom edges inside, right and top edges outside. A rectangle is skipped when it
  /// or any parent below the topmost root is inactive, and null entries are skipped. Every
  /// canvas of the engine is drawn straight over the screen, so the point is used as it is
  /// whichever canvas is given.
  static bool UIIntersects(std::span<engine::RectTransform* const> rectTransforms, Vector2 screenPoint,
                           const engine::Canvas* canvas);
  static bool UIIntersects(std::span<engine::RectTransform* const> rectTransforms, Vector2 screenPoint);
  static bool UIIntersects(std::span<const engine::Ref<engine::RectTransform>> rectTransforms, Vector2 screenPoint,
                           const engine::Canvas* canvas);
  static bool UIIntersects(std::span<const engine::Ref<engine::RectTransform>> rectTransforms, Vector2 screenPoint);
  static bool UIIntersects(engine::RectTransform* rectTransform, Vector2 screenPoint, const engine::Canvas* canvas);
  static bool UIIntersects(engine::RectTransform* rectTransform, Vector2 screenPoint);

  // ---- colours, text ----

  /// Channels 0..255 (clamped) to a colour; alpha 1 for RGB.
  static Color RGB(float r, float g, float b);
  static Color RGBA(float r, float g, float b, float a);
  /// Moves `current` towards `target` as a 4D point by at most maxDelta.
  static Color Color_MoveTowards(const Color& current, const Color& target, float maxDelta);
  /// "1234567" -> "1 234 567": a blank before each group of three characters from the right.
  static std::string NumberFormat(std::string_view digits);
  /// "MM:SS:HH" (minutes, seconds, hundredths), each at least two digits: 65.5 -> "01:05:50".
  static std::string TimeFormat(float seconds);
  /// "x,y,z" in the culture-free float format; anything else logs "Vector3 Parse Error" and
  /// gives the zero vector.
  static Vector3 ParseVector3(std::string_view text);
  /// MD5 of the UTF-8 bytes as 32 lowercase hexadecimal characters.
  static std::string MD5(std::string_view text);
  /// MD5 of a random 32-bit number (8 uppercase hex digits, from the shared Random) followed by
  /// the UTC time in 100 ns ticks since 0001-01-01 (16 uppercase hex digits).
  static std::string GenerateUniqueID();

  // ---- files and settings ----

  /// Writes the texture as a PNG at `fullPath` and logs its size ("<KiB>Kb was saved as: <path>").
  static void SaveTextureAsPNG(const engine::Texture* texture, const std::string& fullPath);
  static void SaveBool(std::string_view key, bool value);
  static bool LoadBool(std::string_view key);
  static void SaveInt(std::string_view key, int value);
  static int LoadInt(std::string_view key);
  static void SaveFloat(std::string_view key, float value);
  static float LoadFloat(std::string_view key);
  /// Under key + "_X" and key + "_Y".
  static void SaveVector2(std::string_view key, Vector2 value);
  static Vector2 LoadVector2(std::string_view key);
  /// Under key + "_R", "_G", "_B", "_A"; a missing alpha loads as 1.
  static void SaveColor(std::string_view key, const Color& value);
  static Color LoadColor(std::string_view key);
  /// One string of '1' and '0' characters, one per flag.
  static void SaveBoolArray(std::string_view key, const std::vector<bool>& values);
  static std::vector<bool> LoadBoolArray(std::string_view key);
};

}  // namespace game

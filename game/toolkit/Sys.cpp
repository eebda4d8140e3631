/*
 * Gathers the game's stateless helpers: easing and interpolation, stepping of numbers and angles,
 * plane geometry, points on polylines, pointer and camera conversions, UI hit tests, colours, text
 * and saved settings. Many overloads only reshape their arguments and forward to one form that
 * does the work; the polyline ones end in PolylineWalk and the UI ones in the span of raw
 * pointers. What state they touch lives in the engine: the main camera, the screen size, the
 * shared Random and PlayerPrefs, where vectors and colours are split over suffixed keys.
 */
#include "game/toolkit/Sys.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app/Md5.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/PolylineWalk.h"

namespace game {

using engine::Mathf::Clamp01;
using engine::Mathf::Deg2Rad;
using engine::PlayerPrefs;
using Vector2 = engine::Vector2;
using Vector3 = engine::Vector3;
using Color = engine::Color;

namespace {

// Does not clamp t; each caller clamps it first.
float LerpRaw(float a, float b, float t) { return a + (b - a) * t; }

// Position of val in [lo, hi]; an empty range gives 0 rather than NaN.
float Fraction(float val, float lo, float hi) { return hi != lo ? (val - lo) / (hi - lo) : 0.0f; }

// Half a sine wave, from -PI/2 to PI/2, moved into 0..1: t = 0.25 gives about 0.146, t = 0.5 gives
// 0.5 and t = 0.75 about 0.854.
float SineInOut(float t) { return (std::sin(Clamp01(t) * engine::Mathf::PI - engine::Mathf::PI / 2.0f) + 1.0f) * 0.5f; }

// A double rounded into the int range (huge or NaN quotients must not reach an int cast).
int SaturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  // The cast drops the fraction towards zero, so callers that want floor or nearest apply it
  // before the call.
  return static_cast<int>(v);
}

std::vector<Vector2> WorldPositions(std::span<engine::Transform* const> transforms) {
  std::vector<Vector2> out;
  out.reserve(transforms.size());
  for (size_t i = 0; i < transforms.size(); ++i) {
    // A skipped transform leaves the line altogether: its neighbours are joined directly, which
    // changes the total length. When every entry is skipped, PolylineWalk gets an empty array and
    // gives zero.
    if (!transforms[i] || !engine::IsAlive(transforms[i])) {
      engine::Log::Error("Sys.Waypoints2DLerp: transform " + std::to_string(i) + " of the array is null; skipped");
      continue;
    }
    out.emplace_back(transforms[i]->position());
  }
  return out;
}

// Keeps one entry per reference, so the index that WorldPositions logs is also the index in the
// caller's array.
std::vector<engine::Transform*> Raw(std::span<const engine::Ref<engine::Transform>> refs) {
  std::vector<engine::Transform*> out;
  out.reserve(refs.size());
  for (const auto& r : refs) out.push_back(r.get());
  return out;
}

// Culture-free float: optional blanks around, an optional '+' or '-', digits, '.', exponent.
bool ParseFloat(std::string_view s, float& out) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // from_chars accepts a leading '-' but not a '+', so one plus is dropped here. "+-5" keeps its
  // plus and is therefore rejected.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "1.5x" stops before the x and fails.
  return ec == std::errc() && end == s.data() + s.size();
}

// Pads single digits only; 100 and above keep all their digits.
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Checks each object from t upwards but stops at the one without a parent, so a transform that is
// itself a root counts as active.
bool ActiveBelowRoot(const engine::Transform* t) {
  // The topmost root's own flag does not count: screens hide by switching their parent panels.
  for (; t && t->parent(); t = t->parent())
    if (!t->gameObject()->activeSelf()) return false;
  return true;
}

std::string Key(std::string_view key, const char* suffix) { return std::string(key) + suffix; }

// The main camera, or null after one error line naming the helper that needed it.
engine::Camera* MainCamera(const char* caller) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) engine::Log::ErrorOnce(std::string("Sys.NoCamera.") + caller, std::string("Sys.") + caller + ": no main camera");
  return camera;
}

// Pixel 0 maps to minus the half extent and the last edge to plus it, with o as half the view
// height. For h = 1000 and o = 5, m.y = 750 gives 0.75 * 5 * 2 - 5 = 2.5.
Vector2 OrthographicOffset(Vector2 m, float o, float aspect) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  return {aspect * (m.x / w) * o * 2.0f - aspect * o, (m.y / h) * o * 2.0f - o};
}

}  // namespace

// ---- interpolation ----

float Sys::WaveLerp(float a, float b, float c, float t) {
  t = Clamp01(t);
  // m is the Bezier control value that makes the curve pass through b at t = 0.5. For a = 0, b =
  // 1, c = 0 it is 2, and both inner blends, and so the result, are 1 at half-way.
  const float m = 2.0f * b - ((a - c) * 0.5f + c);
  return LerpRaw(LerpRaw(a, m, t), LerpRaw(m, c, t), t);
}

Vector2 Sys::Wave2DLerp(Vector2 a, Vector2 b, Vector2 c, float t) {
  return {WaveLerp(a.x, b.x, c.x, t), WaveLerp(a.y, b.y, c.y, t)};
}

Vector3 Sys::Wave3DLerp(const Vector3& a, const Vector3& b, const Vector3& c, float t) {
  return {WaveLerp(a.x, b.x, c.x, t), WaveLerp(a.y, b.y, c.y, t), WaveLerp(a.z, b.z, c.z, t)};
}

Vector2 Sys::GetCurvePoint(Vector2 p0, Vector2 p1, Vector2 p2, float val) { return Wave2DLerp(p0, p1, p2, val); }

// Here p1 is the plain control point: it pulls the curve but is generally not reached, while
// GetCurvePoint passes through it at 0.5. With p0 = p2 = (0, 0) and p1 = (0, 1) this curve peaks
// at y = 0.5.
Vector2 Sys::GetCurvePointSimple(Vector2 p0, Vector2 p1, Vector2 p2, float val) {
  const float v = Clamp01(val);
  return Vector2::LerpUnclamped(Vector2::LerpUnclamped(p0, p1, v), Vector2::LerpUnclamped(p1, p2, v), v);
}

// Eases from 0 to 1 over the first fadeTime of t, holds 1, and eases back to 0 over the last
// fadeTime. With fadeTime 0.2, both t = 0.1 and t = 0.9 give 0.5.
float Sys::EvaluateSmoothEnvelope(float t, float fadeTime) {
  t = Clamp01(t);
  // The lower bound keeps the divisions below away from zero; the upper one keeps the two fades
  // from overlapping.
  fadeTime = engine::Mathf::Clamp(fadeTime, 0.0001f, 0.5f);
  if (t < fadeTime) {
    const float u = Clamp01(t / fadeTime);
    return u * u * (3.0f - 2.0f * u);
  }
  if (t > 1.0f - fadeTime) {
    const float u = Clamp01((t - (1.0f - fadeTime)) / fadeTime);
    return 1.0f - u * u * (3.0f - 2.0f * u);
  }
  return 1.0f;
}

// The clamp acts on the fraction, not on the output, so reversed output ranges work too. Mapping
// 15 from 0..10 to 0..1 gives 1.5 unclamped and 1 clamped; an empty input range gives outMin.
float Sys::Map(float val, float inMin, float inMax, float outMin, float outMax, bool clamp) {
  float u = Fraction(val, inMin, inMax);
  if (clamp) u = Clamp01(u);
  return outMin + (outMax - outMin) * u;
}

float Sys::Map(float val, float inMin, float inMax, float outMin, float outMax) {
  return Map(val, inMin, inMax, outMin, outMax, true);
}

float Sys::SmoothLerp(float a, float b, float t) { return LerpRaw(a, b, Clamp01(SineInOut(t))); }

// Starts slowly and ends fast: the quarter sine from -1 to 0 is raised by 1, so t = 0.5 has
// covered only about 0.293 of the way.
float Sys::SmoothLerpIN(float a, float b, float t) {
  const float s = std::sin(Clamp01(t) * engine::Mathf::PI / 2.0f - engine::Mathf::PI / 2.0f) + 1.0f;
  return LerpRaw(a, b, Clamp01(s));
}

// The mirror of SmoothLerpIN, fast at first and slow at the end: t = 0.5 has already covered about
// 0.707 of the way.
float Sys::SmoothLerpOUT(float a, float b, float t) {
  const float s = std::sin(Clamp01(t) * engine::Mathf::PI / 2.0f);
  return LerpRaw(a, b, Clamp01(s));
}

// Eases along the straight line from a to b, one component at a time; this is not a spherical
// interpolation.
Vector2 Sys::Vector2SLerp(Vector2 a, Vector2 b, float t) {
  const float s = Clamp01(SineInOut(t));
  return {LerpRaw(a.x, b.x, s), LerpRaw(a.y, b.y, s)};
}

Vector3 Sys::Vector3SLerp(const Vector3& a, const Vector3& b, float t) {
  const float s = Clamp01(SineInOut(t));
  return {LerpRaw(a.x, b.x, s), LerpRaw(a.y, b.y, s), LerpRaw(a.z, b.z, s)};
}

// Projects value onto the line through a and b and gives its place as an unclamped fraction of ab.
// For a = (0, 0) and b = (10, 0), the value (15, 3) gives 150 / 100 = 1.5. Equal ends give 0.
float Sys::Vector2_InverseLerp(Vector2 a, Vector2 b, Vector2 value) {
  const Vector2 ab = b - a;
  const float len2 = Vector2::Dot(ab, ab);
  return len2 != 0.0f ? Vector2::Dot(value - a, ab) / len2 : 0.0f;
}

float Sys::Vector3_InverseLerp(const Vector3& a, const Vector3& b, const Vector3& value) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  return len2 != 0.0f ? Vector3::Dot(value - a, ab) / len2 : 0.0f;
}

// a and b are the edges and x is the value between them; the result is a weight in 0..1, not a
// blend of a and b.
float Sys::SmoothStep(float a, float b, float x) {
  const float u = Clamp01(Fraction(x, a, b));
  return u * u * (3.0f - 2.0f * u);
}

// ---- numbers ----

int Sys::RangeRepeat(int t, int min, int max) {
  if (max < min) std::swap(min, max);  // a reversed range would make n zero or negative
  // 64-bit so that wide ranges cannot overflow; the results fit back into int.
  const int64_t n = static_cast<int64_t>(max) - min + 1;
  // Both ends belong to the range. Integer division truncates towards zero, so a t below min can
  // leave r below min, and the next line lifts it by one period. For 0..3, n is 4: t = 5 gives 1,
  // and t = -1 stays -1 here and becomes 3.
  int64_t r = t - ((static_cast<int64_t>(t) - min) / n) * n;
  if (r < min) r += n;
  return static_cast<int>(r);
}

float Sys::MathDist(float a, float b) { return std::fabs(b - a); }

// Gives back the value with its sign: (-3, 2) gives -3. A tie in size gives b.
float Sys::MaxAbs(float a, float b) { return std::fabs(a) > std::fabs(b) ? a : b; }

int Sys::BoolToInt(bool val) { return val ? 1 : 0; }

bool Sys::IntToBool(int val) { return val > 0; }

int Sys::RandomSign() { return engine::Random::value() < 0.5f ? -1 : 1; }

// The upper end is excluded, so draws run from 0 to 999999 and exactly half of them, 500000 and
// up, give true.
bool Sys::RandomBool() { return engine::Random::Range(0, 1000000) > 499999; }

float Sys::StepAngle(float angle, float step) {
  if (step == 0.0f) return angle;
  // Ties go to the even multiple: with step 10, 25 becomes 20 and 35 becomes 40.
  return engine::Mathf::RoundToEven(angle / step) * step;
}

int Sys::StepAngle(float angle, int step) {
  if (step == 0) return SaturatingInt(angle);
  // The product is formed in double and then saturated, so a large multiple cannot overflow int.
  return SaturatingInt(static_cast<double>(step) * std::nearbyint(static_cast<double>(angle) / step));
}

// The angle passes through float, which is exact for every integer only up to 16777216 in size.
int Sys::StepAngle(int angle, int step) { return StepAngle(static_cast<float>(angle), step); }

// ---- geometry ----

Vector2 Sys::PointOnCircle(float angle, float radius, Vector2 center) {
  const float theta = angle * Deg2Rad;
  // Sine feeds x and cosine feeds y, so angle 0 points along +y and growing angles turn towards
  // +x: 90 lies at (radius, 0) from the centre.
  return {center.x + radius * std::sin(theta), center.y + radius * std::cos(theta)};
}
Vector2 Sys::PointOnCircle(float angle, float radius) { return PointOnCircle(angle, radius, Vector2::zero()); }
Vector2 Sys::PointOnCircle(float angle, Vector2 center) { return PointOnCircle(angle, 1.0f, center); }
Vector2 Sys::PointOnCircle(float angle) { return PointOnCircle(angle, 1.0f, Vector2::zero()); }

Vector2 Sys::AngleToVector2(float angle) {
  const Vector2 v = PointOnCircle(angle);
  const float len = v.magnitude();
  return len > 0.00001f ? v / len : Vector2::zero();
}

// Measures the turn at p1, not the inner angle: three points in a straight line give 0, a square
// corner 90 and a full reversal 180. Coinciding neighbours have no direction and give 0.
float Sys::AnglePoints(Vector2 p0, Vector2 p1, Vector2 p2) {
  const Vector2 a = p1 - p0, b = p2 - p1;
  const float lengths = a.magnitude() * b.magnitude();
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  const float cosine = engine::Mathf::Clamp(Vector2::Dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

Vector2 Sys::Vector2Center(Vector2 a, Vector2 b) { return (a + b) * 0.5f; }

// Positive degrees turn from +x towards +y, the opposite sense to PointOnCircle: (1, 0) by 90
// becomes (0, 1).
Vector2 Sys::Vector2Rotate(Vector2 v, float degrees) {
  const float theta = degrees * Deg2Rad;
  const float c = std::cos(theta), s = std::sin(theta);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 Sys::Vector2Straight(Vector2 vec, bool abs) {
  const Vector2 n = vec.normalized();
  // Equal components go to the vertical axis. For (-3, 1) the x axis wins, and the sign step below
  // makes it (-1, 0) unless abs is set.
  Vector2 out = std::fabs(n.x) > std::fabs(n.y) ? Vector2(1, 0) : Vector2(0, 1);
  if (!abs) {
    if (vec.x < 0) out.x = -out.x;
    if (vec.y < 0) out.y = -out.y;
  }
  return out;
}
Vector2 Sys::Vector2Straight(Vector2 vec) { return Vector2Straight(vec, false); }

Vector2 Sys::Vector2Abs(Vector2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
Vector3 Sys::Vector3Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector2 Sys::Abs(Vector2 v) { return Vector2Abs(v); }
Vector3 Sys::Abs(const Vector3& v) { return Vector3Abs(v); }

bool Sys::PointInTriangle(Vector2 p, Vector2 P, Vector2 Q, Vector2 R) {
  // A point is inside when it lies on the same side of all three edges, so both windings of P, Q,
  // R work. Zero counts as positive, so whether a point exactly on an edge is inside depends on
  // the winding.
  auto sign = [](Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x >= 0.0f ? 1 : -1; };
  const int a = sign(P - p, Q - P), b = sign(Q - p, R - Q), c = sign(R - p, P - R);
  return a == b && b == c;
}

float Sys::GetArrayDistance(std::span<const Vector2> points) {
  float total = 0;
  // The test adds to i because size() - 1 would wrap around on an empty span.
  for (size_t i = 0; i + 1 < points.size(); ++i) total += Vector2::Distance(points[i], points[i + 1]);
  return total;
}

float Sys::GetArrayDistance(std::span<const Vector3> points) {
  float total = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) total += Vector3::Distance(points[i], points[i + 1]);
  return total;
}

// ---- polylines ----

Vector2 Sys::Waypoints2DLerp(std::span<const Vector2> points, float d) { return PolylineWalk::AtDistance(points, d); }

Vector2 Sys::Waypoints2DLerp(const std::vector<Vector2>* points, float d) {
  // Null gets its own warning here; an empty vector goes on to PolylineWalk, which warns about
  // that case itself.
  if (!points) {
    PolylineWalk::WarnNull();
    return Vector2::zero();
  }
  return PolylineWalk::AtDistance(*points, d);
}

// Despite its name, t is a distance along the line in world units; Waypoints2DLerp01 takes the
// fraction.
Vector2 Sys::Waypoints2DLerp(std::span<engine::Transform* const> points, float t) {
  // The temporary vector lives until the end of the full expression, so the span over it stays
  // valid for the walk.
  return PolylineWalk::AtDistance(WorldPositions(points), t);
}

Vector2 Sys::Waypoints2DLerp(std::span<const engine::Ref<engine::Transform>> points, float t) {
  return Waypoints2DLerp(std::span<engine::Transform* const>(Raw(points)), t);
}

Vector2 Sys::Waypoints2DLerp01(std::span<const Vector2> points, float t) {
  return PolylineWalk::AtFraction(points, t, false);
}

Vector2 Sys::Waypoints2DLerp01(const std::vector<Vector2>* points, float t) {
  if (!points) {
    PolylineWalk::WarnNull();
    return Vector2::zero();
  }
  return PolylineWalk::AtFraction(*points, t, false);
}

Vector2 Sys::Waypoints2DLerp01(std::span<engine::Transform* const> points, float t) {
  return PolylineWalk::AtFraction(WorldPositions(points), t, false);
}

Vector2 Sys::Waypoints2DLerp01(std::span<const engine::Ref<engine::Transform>> points, float t) {
  return Waypoints2DLerp01(std::span<engine::Transform* const>(Raw(points)), t);
}

// ---- pointer and camera ----

Vector2 Sys::MouseWorldPos(bool snap) {
  const engine::Camera* camera = MainCamera("MouseWorldPos");
  // The half height is a divisor below, so a view without extent also ends here.
  if (!camera || camera->viewHalfHeight() <= 0.0f) return Vector2::zero();
  const Vector3 pointer = engine::Input::mousePosition();
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const float k = h / (2.0f * camera->viewHalfHeight());  // pixels per world unit
  // Measured from the middle of the view, without adding the camera's position. With h = 1000 and
  // a half height of 5, k is 100, and a pointer 250 pixels right of the middle gives x = 2.5.
  Vector2 p((pointer.x - w / 2.0f) / k, (pointer.y - h / 2.0f) / k);
  if (snap) {
    // Snaps to quarter units: 2.6 becomes 10.4, rounds to 10 and gives 2.5.
    p.x = engine::Mathf::RoundToEven(p.x * 4.0f) / 4.0f;
    p.y = engine::Mathf::RoundToEven(p.y * 4.0f) / 4.0f;
  }
  return p;
}

// The half view height o comes from the caller and is not read from the camera, which supplies
// only its position and aspect.
Vector2 Sys::MouseToWorldOrthographic(Vector2 m, float o) {
  const engine::Camera* camera = MainCamera("MouseToWorldOrthographic");
  if (!camera) return Vector2::zero();
  const Vector3 at = camera->transform()->position();
  return Vector2(at.x, at.y) + OrthographicOffset(m, o, camera->aspect());
}

// The same offset without the camera's position, so moving the camera does not change the result.
Vector2 Sys::MouseToWorldOrthographicDelta(Vector2 m, float o) {
  const engine::Camera* camera = MainCamera("MouseToWorldOrthographicDelta");
  if (!camera) return Vector2::zero();
  return OrthographicOffset(m, o, camera->aspect());
}

float Sys::GetCameraFadeVolume(const engine::Transform* transform, float fadeStart) {
  const engine::Camera* camera = MainCamera("GetCameraFadeVolume");
  // Without a camera or a transform there is no distance to judge, so the volume stays full rather
  // than silent.
  if (!camera) return 1.0f;
  if (!transform) {
    engine::Log::ErrorOnce("Sys.GetCameraFadeVolume.null", "Sys.GetCameraFadeVolume: no transform given");
    return 1.0f;
  }
  const float d = Vector2::Distance(Vector2(transform->position()), Vector2(camera->transform()->position()));
  // Full volume up to fadeStart, then a linear drop over the next 10 units: with fadeStart 20, a
  // distance of 25 gives 0.5 and 30 or more gives 0.
  const float k = (d - fadeStart) * 0.1f;
  return k < 0.0f ? 1.0f : 1.0f - std::min(k, 1.0f);
}

float Sys::GetCameraFadeVolume(const engine::Transform* transform) { return GetCameraFadeVolume(transform, 20.0f); }

// ---- UI ----

bool Sys::UIIntersects(std::span<engine::RectTransform* const> rectTransforms, Vector2 screenPoint,
                       const engine::Canvas* canvas) {
  for (engine::RectTransform* rt : rectTransforms) {
    // The order matters: ActiveBelowRoot follows the pointer, so null and destroyed entries must
    // drop out first.
    if (!rt || !engine::IsAlive(rt) || !ActiveBelowRoot(rt)) continue;
    // Testing in the rectangle's own space lets one comparison serve rotated and scaled rectangles
    // too.
    const Vector3 local = rt->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0));
    const engine::Rect r = rt->rect();
    // The lower edges count and the upper ones do not, so a point on the border between two
    // adjoining rectangles matches just one.
    if (local.x >= r.xMin() && local.x < r.xMin() + r.width && local.y >= r.yMin() && local.y < r.yMin() + r.height)
      return true;
  }
  return false;
}

bool Sys::UIIntersects(std::span<engine::RectTransform* const> rectTransforms, Vector2 screenPoint) {
  return UIIntersects(rectTransforms, screenPoint, nullptr);
}

bool Sys::UIIntersects(std::span<const engine::Ref<engine::RectTransform>> rectTransforms, Vector2 screenPoint,
                       const engine::Canvas* canvas) {
  std::vector<engine::RectTransform*> raw;
  raw.reserve(rectTransforms.size());
  for (const auto& r : rectTransforms) raw.push_back(r.get());
  return UIIntersects(std::span<engine::RectTransform* const>(raw), screenPoint, canvas);
}

bool Sys::UIIntersects(std::span<const engine::Ref<engine::RectTransform>> rectTransforms, Vector2 screenPoint) {
  return UIIntersects(rectTransforms, screenPoint, nullptr);
}

bool Sys::UIIntersects(engine::RectTransform* rectTransform, Vector2 screenPoint, const engine::Canvas* canvas) {
  // A null pointer is allowed: the loop skips it and the answer is false.
  engine::RectTransform* one[] = {rectTransform};
  return UIIntersects(std::span<engine::RectTransform* const>(one), screenPoint, canvas);
}

bool Sys::UIIntersects(engine::RectTransform* rectTransform, Vector2 screenPoint) {
  return UIIntersects(rectTransform, screenPoint, nullptr);
}

// ---- colours, text ----

Color Sys::RGB(float r, float g, float b) { return RGBA(r, g, b, 255.0f); }

Color Sys::RGBA(float r, float g, float b, float a) {
  // Channels arrive as 0..255 and leave as 0..1; the clamp comes first, so 300 gives 1.
  auto channel = [](float v) { return engine::Mathf::Clamp(v, 0.0f, 255.0f) / 255.0f; };
  return {channel(r), channel(g), channel(b), channel(a)};
}

// maxDelta is a distance in the four-channel space, so all the channels reach the target together.
Color Sys::Color_MoveTowards(const Color& current, const Color& target, float maxDelta) {
  const Color d = target - current;
  const float dist = std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
  // Returning target itself makes the last step land exactly, and the zero test guards the
  // division even when maxDelta is negative.
  if (dist == 0.0f || dist <= maxDelta) return target;
  return current + d * (maxDelta / dist);
}

// Groups by three from the right: "1234567" becomes "1 234 567". It expects digits alone, since a
// sign or point would be counted as one of them.
std::string Sys::NumberFormat(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Sys::TimeFormat(float seconds) {
  // Saturating casts: a huge or NaN time must not reach an undefined float-to-int conversion.
  const int minutes = SaturatingInt(std::floor(seconds / 60.0f));
  const int secs = SaturatingInt(std::floor(seconds - 60.0f * static_cast<float>(minutes)));
  // Kept in double so that 6000 * minutes cannot overflow int. For 75.5 seconds: 1 minute, 15
  // seconds and 7550 - 1500 - 6000 = 50, shown as "01:15:50".
  const int hundredths = SaturatingInt(static_cast<double>(std::floor(100.0f * seconds)) - 100.0 * secs - 6000.0 * minutes);
  return TwoDigits(minutes) + ":" + TwoDigits(secs) + ":" + TwoDigits(hundredths);
}

Vector3 Sys::ParseVector3(std::string_view text) {
  float v[3];
  int count = 0;
  bool ok = true;
  size_t start = 0;
  while (ok) {
    const size_t comma = text.find(',', start);
    const std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Parts after the third are counted but not parsed: that keeps writes inside v, and the count
    // check then rejects "1,2,3,4".
    if (count < 3) ok = ParseFloat(part, v[count]);
    ++count;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (!ok || count != 3) {
    engine::Log::Error("Vector3 Parse Error");
    // Callers cannot tell a failure from the text "0,0,0" by the result; only the log line
    // differs.
    return Vector3::zero();
  }
  return {v[0], v[1], v[2]};
}

std::string Sys::MD5(std::string_view text) { return engine::Md5::Hex(text); }

// Hashes a random draw followed by the current time. The draw comes from the shared Random, so
// each call also shifts the sequence other users see.
std::string Sys::GenerateUniqueID() {
  // .NET ticks: 100 ns steps since 0001-01-01 UTC; the Unix epoch lies 621355968000000000 later.
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks =
      621355968000000000LL + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  // 8 and 16 hex digits plus the terminator need 25 bytes.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08X%016llX", engine::Random::NextUInt(), static_cast<unsigned long long>(ticks));
  return MD5(buf);
}

// ---- files and settings ----

void Sys::SaveTextureAsPNG(const engine::Texture* texture, const std::string& fullPath) {
  if (!texture) {
    engine::Log::Error("Sys.SaveTextureAsPNG: no texture to save as " + fullPath);
    return;
  }
  if (!texture->SavePng(fullPath)) return;  // the texture has logged why
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(fullPath, ec);
  // The size serves the log line only: it shows 0 when it cannot be read, and whole units
  // otherwise, so 1500 bytes appear as 1Kb.
  engine::Log::Info(std::to_string(ec ? 0 : bytes / 1024) + "Kb was saved as: " + fullPath);
}

void Sys::SaveBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }
// Any positive stored number counts as true, as in IntToBool; a missing key gives false.
bool Sys::LoadBool(std::string_view key) { return PlayerPrefs::GetInt(key, 0) > 0; }
void Sys::SaveInt(std::string_view key, int value) { PlayerPrefs::SetInt(key, value); }
int Sys::LoadInt(std::string_view key) { return PlayerPrefs::GetInt(key, 0); }
void Sys::SaveFloat(std::string_view key, float value) { PlayerPrefs::SetFloat(key, value); }
float Sys::LoadFloat(std::string_view key) { return PlayerPrefs::GetFloat(key, 0.0f); }

// Writes two entries and nothing under the plain key; LoadVector2 depends on the same suffixes.
void Sys::SaveVector2(std::string_view key, Vector2 value) {
  PlayerPrefs::SetFloat(Key(key, "_X"), value.x);
  PlayerPrefs::SetFloat(Key(key, "_Y"), value.y);
}

Vector2 Sys::LoadVector2(std::string_view key) {
  // Each part falls back to 0 on its own, so a half-saved vector still loads.
  return {PlayerPrefs::GetFloat(Key(key, "_X"), 0.0f), PlayerPrefs::GetFloat(Key(key, "_Y"), 0.0f)};
}

void Sys::SaveColor(std::string_view key, const Color& value) {
  PlayerPrefs::SetFloat(Key(key, "_R"), value.r);
  PlayerPrefs::SetFloat(Key(key, "_G"), value.g);
  PlayerPrefs::SetFloat(Key(key, "_B"), value.b);
  PlayerPrefs::SetFloat(Key(key, "_A"), value.a);
}

// Alpha defaults to 1 and the other channels to 0, so a colour that was never saved loads as
// opaque black.
Color Sys::LoadColor(std::string_view key) {
  return {PlayerPrefs::GetFloat(Key(key, "_R"), 0.0f), PlayerPrefs::GetFloat(Key(key, "_G"), 0.0f),
          PlayerPrefs::GetFloat(Key(key, "_B"), 0.0f), PlayerPrefs::GetFloat(Key(key, "_A"), 1.0f)};
}

// Stores one character per value, {true, false, true} as "101". An empty list is saved as an empty
// string and loads like a missing key.
void Sys::SaveBoolArray(std::string_view key, const std::vector<bool>& values) {
  std::string s;
  s.reserve(values.size());
  for (bool v : values) s.push_back(v ? '1' : '0');
  PlayerPrefs::SetString(key, s);
}

// Gives one value per stored character, so the stored text sets the length, and callers that index
// a fixed count must check it. Characters other than 1 to 9 load as false but keep their place.
std::vector<bool> Sys::LoadBoolArray(std::string_view key) {
  const std::string s = PlayerPrefs::GetString(key, "");
  std::vector<bool> out;
  out.reserve(s.size());
  for (char c : s) out.push_back(c > '0' && c <= '9');  // "its digit is above 0"
  return out;
}

}  // namespace game

/*
 * Supplies small types passed by value and mostly inline arithmetic, with the longer bodies in
 * Math.cpp. Scalar helpers in Mathf carry the clamping and wrapping that the vector and colour
 * functions reuse. Vector2 and Vector3 convert into each other implicitly, so 2D and 3D values mix
 * in expressions. Affine2D takes points and directions through different methods, because only
 * points are translated. Equality is tolerant for Vector2, Vector3 and Color but exact for the
 * other types that define it.
 */
#pragma once
// Value types of the engine: vectors, colours, rectangles and the 2D affine matrix that places
// everything in the world. All angles at this API are degrees.

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
// The smallest positive float, not a usable tolerance by itself; Approximately scales it and adds
// a relative bound.
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = INFINITY;

// NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Holds t to [0, 1], so the result does not leave the span from a to b beyond rounding;
// LerpUnclamped extrapolates.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a descending range too: from 10 to 0, the value 2.5 gives 0.75. An empty range gives 0
// instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Using floor wraps negative input upward: -30 with length 360 gives 330. The clamp absorbs
// rounding error, so the result can equal length itself. The length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Wraps over a double length and folds the second half back: with length 3, t = 4 stays 4 and
// returns 3 - 1 = 2.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
/// Smallest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Blends along the shorter arc with t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// Steps by at most maxDelta and lands exactly on the target; a negative maxDelta moves away from
// it.
float MoveTowards(float current, float target, float maxDelta);
// Eases from `from` to `to` with t clamped, starting and ending at zero slope.
float SmoothStep(float from, float to, float t);
/// Rounds to the nearest integer, exact halves to the even neighbour.
float RoundToEven(float v);
// Relative comparison, so the allowed gap grows with the size of the values; near zero it becomes
// extremely strict.
bool Approximately(float a, float b);
}  // namespace Mathf

// Declared early because Vector2 converts from Vector3 while Vector3 takes a Vector2; the
// converting constructor's body has to wait until Vector3 is complete.
struct Vector3;

// A 2D point or direction with y pointing up and counter-clockwise turns positive. Default
// construction gives zero.
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2(const Vector3& v);  // drops z

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Enough for comparing lengths, and cheaper because it needs no square root.
  float sqrMagnitude() const { return x * x + y * y; }
  // Returns zero for lengths of 1e-5 or less, so callers that need a direction must handle that
  // case.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (Vector2{a.x - b.x, a.y - b.y}).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
  // Multiplies component by component, unlike operator*, which takes a single factor.
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  /// Unsigned angle between the two directions in degrees.
  static float Angle(Vector2 from, Vector2 to);
  /// Signed angle from `from` to `to` in degrees, counter-clockwise positive.
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
  // Shortens v to maxLength when it is longer and keeps its direction; shorter vectors pass
  // through unchanged.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  // Turns v by 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
  static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  // Mirrors dir about the line whose unit normal is given; a normal of another length scales the
  // correction wrongly.
  static Vector2 Reflect(Vector2 dir, Vector2 normal);

  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  // No zero check: dividing by 0 yields infinities or NaN, so callers test the length first.
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  /// Approximate equality, like the engines designers know: within 1e-5 in length.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  bool operator!=(Vector2 o) const { return !(*this == o); }
  std::string ToString() const;
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

// Carries z beside the 2D position. The two-argument constructor and the conversion from Vector2
// both set z to 0.
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const;
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b);
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);

  Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Same tolerance as Vector2: 1e-10 is the square of 1e-5. Being tolerant, it is not transitive
  // and does not suit hashing or ordering.
  bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  bool operator!=(const Vector3& o) const { return !(*this == o); }
  std::string ToString() const;
};
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }
inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Compares exactly, without the tolerance of the smaller vectors.
  bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

struct Vector2Int {
  int x = 0, y = 0;
  bool operator==(const Vector2Int&) const = default;
};

/// Linear RGBA colour, components nominally in [0, 1].
struct Color {
  // Alpha defaults to 1, so a default colour is opaque black, not transparent.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not pure (1, 1, 0): the green and blue parts equal 235/255 and 4/255.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color Lerp(const Color& a, const Color& b, float t);
  // Neither t nor the resulting channels are clamped, so values may leave [0, 1]; Color32::From
  // clamps them later.
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  /// Hue, saturation, value in [0, 1] to RGB (alpha 1), and back.
  static Color HSVToRGB(float h, float s, float v);
  // Grey input reports hue 0 and black also saturation 0, so converting there and back loses the
  // original hue; alpha is not carried.
  static void RGBToHSV(const Color& c, float& h, float& s, float& v);
  /// "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false when it is not a colour.
  static bool TryParseHtml(const std::string& text, Color& out);
  std::string ToHtml() const;  // "RRGGBBAA"
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha together with the colour channels.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Tests each channel separately, so a difference just under 1e-5 in all four still counts as
  // equal.
  bool operator==(const Color& o) const {
    return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
           std::fabs(a - o.a) < 1e-5f;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

/// 8-bit RGBA, what the rasteriser and PNG files hold.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color32 From(const Color& c);
  // Dividing by 255 maps the full byte range onto [0, 1], and From rounds the result back to the
  // same byte.
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  bool operator==(const Color32&) const = default;
};

/// Axis-aligned rectangle: position is the minimum corner.
struct Rect {
  // Width and height are expected to be non-negative; with a negative size Contains rejects all
  // points.
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // The minimum edges are inside and the maximum edges outside, so a point on the border of two
  // adjoining rectangles belongs to one only. For (0, 0, 10, 10), (0, 5) is inside and (10, 5) is
  // not.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool Overlaps(const Rect& o) const {
    // Strict comparisons mean that rectangles which merely share an edge do not overlap.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  bool operator==(const Rect&) const = default;
};

/// A 2D affine map with a separate z: p' = (a*x + c*y + tx, b*x + d*y + ty, z + tz).
/// Columns (a, b) and (c, d) are the images of the x and y axes.
struct Affine2D {
  // The defaults form the identity map.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

  static Affine2D Identity() { return {}; }
  /// Translate * Rotate(z degrees, counter-clockwise) * Scale.
  static Affine2D TRS(const Vector3& position, float angleDeg, const Vector3& scale);
  // Applies the linear part and then the translation; z is only offset, never rotated or scaled.
  Vector3 MultiplyPoint(const Vector3& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and offsets; the length still changes with
  // scale.
  Vector2 MultiplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The right-hand map acts first: (m * o) applied to p equals m applied to the result of o.
  Affine2D operator*(const Affine2D& o) const;
  // For a nearly singular matrix this returns only the reversed translation, so the product with
  // the original is then not the identity.
  Affine2D Inverse() const;
  // Signed area factor: scale (2, 3) gives 6 at any rotation, and a mirrored axis makes it
  // negative.
  float Determinant() const { return a * d - b * c; }
};

}  // namespace engine

/*
 * Implements the longer scalar, vector, colour and matrix operations declared in Math.h. Clamped
 * interpolations limit t and then hand over to their unclamped twins, and normalising or dividing
 * steps first test for lengths near zero. Colours reach hex text through Color32, which does the
 * rounding to bytes. The functions keep no state between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace Mathf {
float DeltaAngle(float current, float target) {
  // Repeat brings the difference into one turn, and the next step folds the upper half to
  // negative. From 350 to 10 the raw -340 becomes 20; from 10 to 350 the raw 340 becomes -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// Takes the shorter way round but does not wrap the result: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself avoids overshoot and lets callers compare for arrival exactly.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Cubic 3t^2 - 2t^3, flat at both ends: t = 0.25 gives 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
float RoundToEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST: halves to even
bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude. The tiny second bound keeps it above zero, so
  // that two zeros pass the strict comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
}  // namespace Mathf

static std::string FormatFloats(std::initializer_list<float> values) {
  std::string out = "(";
  char buf[32];
  bool first = true;
  for (float v : values) {
    std::snprintf(buf, sizeof buf, "%.2f", v);
    if (!first) out += ", ";
    out += buf;
    first = false;
  }
  return out + ")";
}

Vector2 Vector2::normalized() const {
  float m = magnitude();
  // Vectors of length 1e-5 or less become zero instead of being divided by a tiny length.
  return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1 in size, where acos would return NaN, hence the
  // clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The sign comes from the 2D cross product. Exactly opposite directions have cross product 0,
  // which Sign counts as positive, so they give +180.
  float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return Angle(from, to) * sign;
}
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  Vector2 delta = target - current;
  float dist = delta.magnitude();
  // The zero test also guards the division below when maxDistance is negative and the points
  // coincide.
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta / dist * maxDistance;
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float sq = v.sqrMagnitude();
  // Comparing squares spares the square root for vectors that are already short enough.
  if (sq > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}
// Expects a unit normal: (1, -1) against (0, 1) has dot product -1 and reflects to (1, 1).
Vector2 Vector2::Reflect(Vector2 dir, Vector2 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
std::string Vector2::ToString() const { return FormatFloats({x, y}); }

Vector3 Vector3::normalized() const {
  float m = magnitude();
  return m > 1e-5f ? *this / m : Vector3{};
}
Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 delta = target - current;
  float dist = delta.magnitude();
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta / dist * maxDistance;
}
std::string Vector3::ToString() const { return FormatFloats({x, y, z}); }

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Color::HSVToRGB(float h, float s, float v) {
  h = Mathf::Repeat(h, 1.0f) * 6.0f;
  // Repeat can return its upper bound after rounding, which makes h equal 6; the modulo sends that
  // back to sector 0. A hue of 1/3 lands at 2, so full saturation and value give green.
  int sector = static_cast<int>(std::floor(h)) % 6;
  float f = h - std::floor(h);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}
void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  v = mx;
  float delta = mx - mn;
  s = mx > 0 ? delta / mx : 0;
  // Greys have no hue, so it is reported as 0, and the divisions by delta below are skipped.
  if (delta <= 0) {
    h = 0;
    return;
  }
  if (mx == c.r) h = (c.g - c.b) / delta;
  else if (mx == c.g) h = 2 + (c.b - c.r) / delta;
  else h = 4 + (c.r - c.g) / delta;
  h /= 6.0f;
  // Reds leaning to blue start out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about
  // 0.917.
  if (h < 0) h += 1.0f;
}
bool Color::TryParseHtml(const std::string& text, Color& out) {
  std::string hex = (!text.empty() && text[0] == '#') ? text.substr(1) : text;
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha starts at 255, so six-digit text yields an opaque colour.
  unsigned vals[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = hex[i * 2 + k];
      v <<= 4;
      if (ch >= '0' && ch <= '9') v |= ch - '0';
      else if (ch >= 'a' && ch <= 'f') v |= ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') v |= ch - 'A' + 10;
      else return false;
    }
    vals[i] = v;
  }
  // Written only after all digits have parsed, so a failed call leaves the caller's colour
  // unchanged.
  out = {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
  return true;
}
std::string Color::ToHtml() const {
  Color32 c = Color32::From(*this);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}
Color32 Color32::From(const Color& c) {
  // Clamping first keeps the value within a byte; lround takes halves upward here, so 0.5 becomes
  // 127.5 and then 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Affine2D Affine2D::TRS(const Vector3& position, float angleDeg, const Vector3& scale) {
  float rad = angleDeg * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  Affine2D m;
  // Scale is applied before rotation, so each column is a rotated axis times its own scale. At 90
  // degrees with scale (2, 3) the columns are about (0, 2) and (-3, 0); scale.z is not used.
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  m.tx = position.x;
  m.ty = position.y;
  m.tz = position.z;
  return m;
}
Affine2D Affine2D::operator*(const Affine2D& o) const {
  Affine2D m;
  // The product applies o first and then this map, so a parent's matrix belongs on the left of its
  // child's.
  m.a = a * o.a + c * o.b;
  m.b = b * o.a + d * o.b;
  m.c = a * o.c + c * o.d;
  m.d = b * o.c + d * o.d;
  m.tx = a * o.tx + c * o.ty + tx;
  m.ty = b * o.tx + d * o.ty + ty;
  m.tz = tz + o.tz;
  return m;
}
Affine2D Affine2D::Inverse() const {
  float det = Determinant();
  Affine2D m;
  // A map flattened to nearly zero area cannot be undone, so only the translation is reversed and
  // the linear part stays identity.
  if (std::fabs(det) < 1e-20f) {
    m.tx = -tx;
    m.ty = -ty;
    m.tz = -tz;
    return m;
  }
  float inv = 1.0f / det;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // Uses the inverted linear part computed just above, so these lines must follow it. With scale 2
  // and tx 6, m.a is 0.5 and m.tx is -3, which takes 8 back to 1.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  m.tz = -tz;
  return m;
}

}  // namespace engine

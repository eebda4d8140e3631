#include "game/toolkit/Range.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace game {

namespace {

// Shortest digits that read back to the same float, in the culture-free notation designers see
// in logs: fixed for ordinary magnitudes, "1E+09" / "1E-05" beyond them.
std::string FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto fixedEnd = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
  const float mag = std::fabs(v);
  if (mag == 0.0f || (mag >= 1e-4f && mag < 1e9f)) return std::string(buf, fixedEnd);
  auto sciEnd = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  std::string s(buf, sciEnd);
  const size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(0, "0");
  return mantissa + (exponent < 0 ? "E-" : "E+") + digits;
}

}  // namespace

float Range::GetSize() const { return std::fabs(max - min); }

float Range::GetRandom() const { return engine::Random::Range(min, max); }

float Range::Lerp(float val) const { return min + engine::Mathf::Clamp01(val) * (max - min); }

float Range::BackLerp(float val) const { return max + engine::Mathf::Clamp01(val) * (min - max); }

float Range::InverseLerp(float val) const {
  if (max == min) return 0.0f;  // an empty range would divide by zero
  return engine::Mathf::Clamp01((val - min) / (max - min));
}

std::string Range::ToString() const { return "(" + FormatFloat(min) + ", " + FormatFloat(max) + ")"; }

}  // namespace game

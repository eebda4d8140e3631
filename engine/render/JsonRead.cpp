/*
 * Converts JSON values to numbers, vectors, colours and rectangles, checking type and length
 * first. The array forms go through Numbers into a local array, so a malformed array leaves the
 * caller's output untouched.
 */
#include "engine/render/JsonRead.h"

namespace engine::jsonread {

namespace {
// `out` needs room for maxCount floats. Entries beyond a shorter array keep the caller's defaults.
bool Numbers(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

bool Float(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

bool Vec2(const nlohmann::json& j, Vector2& out) {
  float v[2] = {0, 0};
  if (!Numbers(j, v, 2, 2)) return false;
  out = {v[0], v[1]};
  return true;
}

bool Vec3(const nlohmann::json& j, Vector3& out) {
  float v[3] = {0, 0, 0};
  // [1, 2] reads as (1, 2, 0).
  if (!Numbers(j, v, 2, 3)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool Vec4(const nlohmann::json& j, Vector4& out) {
  float v[4] = {0, 0, 0, 0};
  // Two to four numbers are accepted; missing ones read as 0.
  if (!Numbers(j, v, 2, 4)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool Colour(const nlohmann::json& j, Color& out) {
  if (j.is_string()) return Color::TryParseHtml(j.get<std::string>(), out);
  // Alpha defaults to 1, so [r, g, b] is opaque.
  float v[4] = {0, 0, 0, 1};
  if (!Numbers(j, v, 3, 4)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool RectValue(const nlohmann::json& j, Rect& out) {
  float v[4] = {0, 0, 0, 0};
  if (!Numbers(j, v, 4, 4)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace engine::jsonread

#pragma once
// Small readers for the asset descriptions of this layer (meshes, materials, sprites): numbers
// in arrays and colours as "#RRGGBB[AA]" or [r, g, b, a?]. Each returns false when the value has
// the wrong form, so the caller can name the field in its error.

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine::jsonread {

bool Float(const nlohmann::json& j, float& out);
bool Vec2(const nlohmann::json& j, Vector2& out);
bool Vec3(const nlohmann::json& j, Vector3& out);  // z optional
bool Vec4(const nlohmann::json& j, Vector4& out);
bool Colour(const nlohmann::json& j, Color& out);  // alpha optional
bool RectValue(const nlohmann::json& j, Rect& out);  // [x, y, width, height]

/// Reads an array with `element` for each entry; false on the first bad entry, with its index.
template <class T, class F>
bool Array(const nlohmann::json& j, std::vector<T>& out, F&& element, size_t& badIndex) {
  if (!j.is_array()) {
    badIndex = 0;
    return false;
  }
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    T value{};
    if (!element(j[i], value)) {
      badIndex = i;
      return false;
    }
    out.push_back(value);
  }
  return true;
}

}  // namespace engine::jsonread

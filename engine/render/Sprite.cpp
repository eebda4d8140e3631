/*
 * Turns a region of a texture into a small mesh around a pivot. Both Create overloads and FromJson
 * end in the constructor, which builds a quad that OverrideGeometry can later replace. Both paths
 * take texture coordinates from UVOf and finish with SyncMesh. Code that changes vertices_, uv_ or
 * triangles_ must do the same, or mesh() and bounds() keep describing the old shape.
 */
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/JsonRead.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) {
    Log::Error("Sprite: no texture");
    return nullptr;
  }
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
  if (!texture) {
    Log::Error("Sprite: no texture");
    return nullptr;
  }
  // The size has to be read before the next line moves the texture pointer away.
  const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

// The Object base is initialised first, so the name is read before the texture is moved into its
// field. A pixelsPerUnit of zero or less becomes 100, as positions are divided by it. mesh_ must
// exist before BuildQuad runs, because that ends in SyncMesh.
Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit)
    : Object(texture ? texture->name : "Sprite"),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      mesh_(std::make_shared<Mesh>("Sprite")) {
  BuildQuad();
}

// Here v runs down, unlike in UVOf: the region (32, 0, 32, 32) of a 64 x 64 texture gives (0.5, 0,
// 0.5, 0.5).
Rect Sprite::textureRect() const {
  const float w = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
  const float h = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

// Takes a point measured up from the region's bottom-left. For the region (0, 0, 32, 32) of a 64 x
// 64 texture, (0, 0) gives v = 1 - 32 / 64 = 0.5 and (0, 32) gives v = 1.
Vector2 Sprite::UVOf(Vector2 regionPixel) const {
  const float w = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
  const float h = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
  // The region's bottom edge is at texture row rect.y + rect.height (rows run down).
  return {(rect_.x + regionPixel.x) / w, 1.0f - (rect_.y + rect_.height - regionPixel.y) / h};
}

void Sprite::BuildQuad() {
  // Clockwise from the top-left, with y up; the two triangles share the diagonal between corners 2
  // and 0. With a 100 x 50 region, a centred pivot and 100 pixels per unit, the first corner lands
  // at (-0.5, 0.25).
  const std::vector<Vector2> corners = {
      {0, rect_.height}, {rect_.width, rect_.height}, {rect_.width, 0}, {0, 0}};
  vertices_.clear();
  uv_.clear();
  for (Vector2 c : corners) {
    vertices_.push_back((c - Vector2(pivot_.x * rect_.width, pivot_.y * rect_.height)) / pixelsPerUnit_);
    uv_.push_back(UVOf(c));
  }
  triangles_ = {0, 1, 2, 2, 3, 0};
  SyncMesh();
}

// Every check comes before the first change, so a false return leaves the old geometry whole.
// Points exactly on the region's edge are accepted, and two empty lists pass too, leaving a sprite
// with no triangles.
bool Sprite::OverrideGeometry(const std::vector<Vector2>& vertices, const std::vector<int>& triangles) {
  for (Vector2 v : vertices) {
    if (v.x < 0 || v.y < 0 || v.x > rect_.width || v.y > rect_.height) {
      Log::Error("Sprite '" + name + "': OverrideGeometry vertex " + v.ToString() + " is outside the region");
      return false;
    }
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("Sprite '" + name + "': OverrideGeometry needs whole triangles");
    return false;
  }
  for (int t : triangles) {
    if (t < 0 || t >= static_cast<int>(vertices.size())) {
      Log::Error("Sprite '" + name + "': OverrideGeometry triangle index " + std::to_string(t) +
                 " is past its " + std::to_string(vertices.size()) + " vertices");
      return false;
    }
  }
  vertices_.clear();
  uv_.clear();
  for (Vector2 v : vertices) {
    vertices_.push_back((v - Vector2(pivot_.x * rect_.width, pivot_.y * rect_.height)) / pixelsPerUnit_);
    uv_.push_back(UVOf(v));
  }
  triangles_ = triangles;
  SyncMesh();
  return true;
}

void Sprite::SyncMesh() {
  std::vector<Vector3> v(vertices_.begin(), vertices_.end());
  mesh_->SetVertices(std::move(v));
  mesh_->SetUV(uv_);
  mesh_->SetTriangles(triangles_);
}

std::shared_ptr<Sprite> Sprite::FromJson(const nlohmann::json& json, std::string& error,
                                         const TextureResolver& resolve) {
  if (!json.is_object() || !json.contains("texture") || !json["texture"].is_string()) {
    error = "sprite field \"texture\": a texture path is required";
    return nullptr;
  }
  const std::string path = json["texture"].get<std::string>();
  // An empty resolver falls back to the Load overload that also logs, so a failure there is both
  // logged and returned in `error`.
  auto texture = resolve ? resolve(path) : Texture::Load(path);
  if (!texture) {
    error = "sprite field \"texture\": cannot load '" + path + "'";
    return nullptr;
  }
  // Starts as the whole texture, which stands when "rect" is absent; a "rect" that cannot be read
  // is an error, not a fallback.
  Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  if (json.contains("rect") && !jsonread::RectValue(json["rect"], rect)) {
    error = "sprite field \"rect\": expected [x, y, width, height]";
    return nullptr;
  }
  Vector2 pivot{0.5f, 0.5f};
  if (json.contains("pivot") && !jsonread::Vec2(json["pivot"], pivot)) {
    error = "sprite field \"pivot\": expected [x, y]";
    return nullptr;
  }
  float ppu = 100.0f;
  // Rejected here because the constructor would quietly replace such a value with 100.
  if (json.contains("pixelsPerUnit") && (!jsonread::Float(json["pixelsPerUnit"], ppu) || ppu <= 0)) {
    error = "sprite field \"pixelsPerUnit\": expected a positive number";
    return nullptr;
  }
  auto sprite = Create(std::move(texture), rect, pivot, ppu);
  // A missing or non-string name is ignored, and the sprite keeps the texture's name.
  if (sprite && json.contains("name") && json["name"].is_string()) sprite->name = json["name"].get<std::string>();
  return sprite;
}

}  // namespace engine

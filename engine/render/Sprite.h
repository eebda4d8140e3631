#pragma once
// Sprite: a region of a texture drawn as a picture in the world or on the canvas: the region in
// texture pixels, a pivot, the pixels per world unit, and its own geometry (a quad by default,
// or any outline set with OverrideGeometry). Shared as std::shared_ptr<Sprite>.
//
// The region's origin is the texture's top-left pixel (as Texture stores it); the pivot is
// normalised with (0, 0) at the region's bottom-left and (1, 1) at its top-right. The geometry
// is in local units (pixels / pixelsPerUnit) around the pivot, y up, with texture coordinates
// v = 0 at the bottom of the image.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace engine {

class Texture;

class Sprite : public Object {
 public:
  /// A quad over `rect` of `texture`; null (and one log line) without a texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  /// The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  Sprite(std::shared_ptr<Texture> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit);

  Texture* texture() const { return texture_.get(); }
  const std::shared_ptr<Texture>& textureShared() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// The region in texture coordinates (u right, v down, as the draw list wants them): what the
  /// canvas needs to draw the sprite as a rectangle.
  Rect textureRect() const;

  /// Local-space geometry: vertices (units), triangles, texture coordinates.
  const std::vector<Vector2>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const Bounds& bounds() const { return mesh_->bounds(); }
  /// The same geometry as a mesh (what the sprite renderer draws).
  const Mesh& mesh() const { return *mesh_; }

  /// Replaces the quad with an outline of `vertices` in region pixels (origin bottom-left of the
  /// region) and `triangles`; texture coordinates follow the positions. False (and one log line)
  /// when a vertex is outside the region or a triangle index is past the vertices.
  bool OverrideGeometry(const std::vector<Vector2>& vertices, const std::vector<int>& triangles);

  /// Content form: {"texture": "textures/star.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
  /// "pixelsPerUnit": 100}; "rect" defaults to the whole texture. The texture is loaded with
  /// `resolve` (or from the path). Null and `error` set when it fails.
  using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& path)>;
  static std::shared_ptr<Sprite> FromJson(const nlohmann::json& json, std::string& error,
                                          const TextureResolver& resolve = {});

 private:
  void BuildQuad();
  void SyncMesh();
  Vector2 UVOf(Vector2 regionPixel) const;

  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  std::vector<Vector2> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine

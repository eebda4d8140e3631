#pragma once
// Mesh: triangle geometry in an object's local space: vertices, triangle indices and the
// per-vertex channels the shaders read (normals, tangents, two texture-coordinate channels,
// colours). Meshes are assets, shared as std::shared_ptr<Mesh>; a renderer that changes its mesh
// takes its own copy first (MeshFilter::mesh()).
//
// The generated meshes of the game face the camera with clockwise triangles, so nothing is ever
// culled by winding. Texture coordinates keep v = 0 at the bottom of an image.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

/// Axis-aligned box given by its centre and half-size.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool operator==(const Bounds&) const = default;
};

class Mesh : public Object {
 public:
  explicit Mesh(std::string name = "Mesh");

  /// A new mesh with the same contents (the per-renderer copy).
  std::shared_ptr<Mesh> Clone() const;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Vector2>& uv2() const { return uv2_; }
  const std::vector<Color>& colors() const { return colors_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  /// Setting the vertices recomputes the bounds (as RecalculateBounds would).
  void SetVertices(std::vector<Vector3> v);
  /// SetVertices by copying into the mesh's own list, whose storage is kept: a mesh rebuilt
  /// every frame at one size allocates nothing.
  void AssignVertices(std::span<const Vector3> v);
  void SetTriangles(std::vector<int> t);
  void SetNormals(std::vector<Vector3> n);
  void SetTangents(std::vector<Vector4> t);
  void SetUV(std::vector<Vector2> uv);
  void SetUV2(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  /// Every vertex the same colour (sizes the channel to the vertex count).
  void SetColor(const Color& c);
  /// Every vertex the same uv2 (sizes the channel to the vertex count, keeping its storage).
  void FillUV2(const Vector2& uv);
  /// Empties every channel.
  void Clear();

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();

  /// Increments on every change; lets renderers and caches notice edits.
  uint64_t revision() const { return revision_; }

  /// Empty when the triangles are drawable; otherwise what is wrong with them (an index past the
  /// vertices, a count not a multiple of three). Checked once per revision.
  const std::string& TriangleError() const;
  /// Channels whose length is neither 0 nor the vertex count are not usable.
  bool HasChannel(size_t channelSize) const { return channelSize != 0 && channelSize == vertices_.size(); }

  /// Content form: {"vertices": [[x, y, z?], ...], "triangles": [...], "uv": [[u, v], ...],
  /// "uv2": ..., "colors": ["#RRGGBBAA" or [r, g, b, a?], ...], "normals": ..., "tangents": ...}.
  /// Null and `error` set (naming the field) when the description is malformed.
  static std::shared_ptr<Mesh> FromJson(const nlohmann::json& json, std::string& error);

 private:
  void Touch() { ++revision_; }

  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_, uv2_;
  std::vector<Color> colors_;
  Bounds bounds_;
  uint64_t revision_ = 1;
  mutable uint64_t checkedRevision_ = 0;
  mutable std::string triangleError_;
};

}  // namespace engine

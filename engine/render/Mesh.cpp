/*
 * Holds a mesh's vertex streams and triangle indices, keeps its bounds in step with the vertices,
 * and reads meshes from JSON. The setters replace a whole stream and call Touch. They do not
 * compare streams with each other, so streams can be set in any order; TriangleError checks the
 * indices against the vertices when asked and keeps its answer per revision. FromJson fills a mesh
 * through the setters and ends with that check.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/JsonRead.h"

namespace engine {

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

std::shared_ptr<Mesh> Mesh::Clone() const {
  // The bounds are copied rather than recomputed. The result of the triangle check is not, so the
  // copy does its own.
  auto m = std::make_shared<Mesh>(name);
  m->vertices_ = vertices_;
  m->triangles_ = triangles_;
  m->normals_ = normals_;
  m->tangents_ = tangents_;
  m->uv_ = uv_;
  m->uv2_ = uv2_;
  m->colors_ = colors_;
  m->bounds_ = bounds_;
  return m;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  // Bounds depend on positions alone, so only the vertex setters recompute them.
  RecalculateBounds();
  Touch();
}
void Mesh::AssignVertices(std::span<const Vector3> v) {
  // Copies into the existing storage, which saves an allocation when the capacity suffices. The
  // span must not view this mesh's own vertices, since assign may overwrite or free them while
  // reading.
  vertices_.assign(v.begin(), v.end());
  RecalculateBounds();
  Touch();
}
void Mesh::SetTriangles(std::vector<int> t) {
  triangles_ = std::move(t);
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Touch();
}
void Mesh::SetTangents(std::vector<Vector4> t) {
  tangents_ = std::move(t);
  Touch();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Touch();
}
void Mesh::SetUV2(std::vector<Vector2> uv) {
  uv2_ = std::move(uv);
  Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  Touch();
}
void Mesh::SetColor(const Color& c) {
  // Sized by the vertices present now: call it after setting them, and again if their number
  // changes.
  colors_.assign(vertices_.size(), c);
  Touch();
}

void Mesh::FillUV2(const Vector2& uv) {
  // Like SetColor, this follows the current vertex count, so the vertices come first.
  uv2_.assign(vertices_.size(), uv);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  bounds_ = {};
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from the first vertex, not from zero, so a mesh far from the origin does not get bounds
  // stretched to reach it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // Centre and half size: x from -1 to 3 gives centre 1 and half size 2.
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

const std::string& Mesh::TriangleError() const {
  if (checkedRevision_ == revision_) return triangleError_;
  // Recorded before the checks, so the early return below is remembered as well. The returned
  // reference is to a member that a later check rewrites.
  checkedRevision_ = revision_;
  triangleError_.clear();
  if (triangles_.size() % 3 != 0) {
    triangleError_ = std::to_string(triangles_.size()) + " triangle indices is not a multiple of 3";
    return triangleError_;
  }
  const int count = vertexCount();
  // With 4 vertices, indices 0 to 3 pass; the first one outside is reported and ends the search.
  for (size_t i = 0; i < triangles_.size(); ++i) {
    if (triangles_[i] < 0 || triangles_[i] >= count) {
      triangleError_ = "triangle index " + std::to_string(triangles_[i]) + " (at " + std::to_string(i) +
                       ") is past its " + std::to_string(count) + " vertices";
      break;
    }
  }
  return triangleError_;
}

std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& json, std::string& error) {
  if (!json.is_object()) {
    error = "a mesh must be a JSON object";
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>(json.value("name", std::string("Mesh")));
  size_t bad = 0;
  // Reads `bad` by reference, so it reports the index that the failed Array call has just stored;
  // a field that is not an array reports 0.
  auto fail = [&](const char* field) {
    error = std::string("mesh field \"") + field + "\": bad entry at index " + std::to_string(bad);
    return nullptr;
  };
  std::vector<Vector3> vertices;
  if (json.contains("vertices") && !jsonread::Array(json["vertices"], vertices, jsonread::Vec3, bad))
    return fail("vertices");
  // Runs even without a "vertices" field, giving an empty mesh with empty bounds.
  mesh->SetVertices(std::move(vertices));
  if (json.contains("triangles")) {
    std::vector<int> tris;
    auto readInt = [](const nlohmann::json& j, int& out) {
      // Refuses 1.0 as well as 1.5: an index must be written as an integer.
      if (!j.is_number_integer()) return false;
      out = j.get<int>();
      return true;
    };
    if (!jsonread::Array(json["triangles"], tris, readInt, bad)) return fail("triangles");
    mesh->SetTriangles(std::move(tris));
  }
  std::vector<Vector2> uv;
  if (json.contains("uv")) {
    if (!jsonread::Array(json["uv"], uv, jsonread::Vec2, bad)) return fail("uv");
    mesh->SetUV(std::move(uv));
  }
  if (json.contains("uv2")) {
    // `uv` may have been moved from above; Array clears it before filling, so it can be used
    // again.
    if (!jsonread::Array(json["uv2"], uv, jsonread::Vec2, bad)) return fail("uv2");
    mesh->SetUV2(std::move(uv));
  }
  if (json.contains("normals")) {
    std::vector<Vector3> n;
    if (!jsonread::Array(json["normals"], n, jsonread::Vec3, bad)) return fail("normals");
    mesh->SetNormals(std::move(n));
  }
  if (json.contains("tangents")) {
    std::vector<Vector4> t;
    if (!jsonread::Array(json["tangents"], t, jsonread::Vec4, bad)) return fail("tangents");
    mesh->SetTangents(std::move(t));
  }
  if (json.contains("colors")) {
    std::vector<Color> c;
    if (!jsonread::Array(json["colors"], c, jsonread::Colour, bad)) return fail("colors");
    mesh->SetColors(std::move(c));
  }
  // Comes last because it needs both vertices and triangles; an index out of range rejects the
  // whole mesh.
  if (!mesh->TriangleError().empty()) {
    error = "mesh field \"triangles\": " + mesh->TriangleError();
    return nullptr;
  }
  return mesh;
}

}  // namespace engine

/*
 * Helpers for point lists, scene objects, meshes, textures, audio clips and cameras, each working
 * from its arguments. Polyline queries hand over to PolylineWalk and Sys. The mesh measurements
 * share MeshOf, which finds the mesh or logs why there is none, and then fall back to a neutral
 * result instead of stopping. The width, height and vertical-point queries apply only scale and
 * position to the vertices, so rotation plays no part in them.
 */
#include "game/toolkit/ExtensionMethod.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/toolkit/PolylineWalk.h"
#include "game/toolkit/Sys.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

std::vector<Vector2> ExtensionMethod::ToVector2(std::span<const Vector3> points) {
  std::vector<Vector2> out;
  out.reserve(points.size());
  for (const Vector3& p : points) out.emplace_back(p.x, p.y);
  return out;
}

std::vector<Vector3> ExtensionMethod::ToVector3(std::span<const Vector2> points) {
  std::vector<Vector3> out;
  out.reserve(points.size());
  for (Vector2 p : points) out.emplace_back(p.x, p.y, 0.0f);
  return out;
}

// Snaps to the axis with the larger magnitude. Ties go to the vertical, so (3, -3) gives (0, -1),
// and so does the zero vector.
Vector2 ExtensionMethod::ClampDirection(Vector2 v) {
  if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? Vector2(1, 0) : Vector2(-1, 0);
  return v.y > 0 ? Vector2(0, 1) : Vector2(0, -1);
}

Vector2 ExtensionMethod::Lerp(std::span<const Vector2> points, float t, bool onlyPoints) {
  return PolylineWalk::AtFraction(points, t, onlyPoints);
}

// Takes a pointer so that a null list gets a warning of its own and the zero vector.
Vector2 ExtensionMethod::Lerp(const std::vector<Vector2>* points, float t, bool onlyPoints) {
  if (!points) {
    PolylineWalk::WarnNull();
    return Vector2::zero();
  }
  return PolylineWalk::AtFraction(*points, t, onlyPoints);
}

float ExtensionMethod::GetDistance(std::span<const Vector2> points) {
  // A single point has no length, so it is treated like an empty list.
  if (points.size() < 2) {
    PolylineWalk::WarnEmpty();
    return 0.0f;
  }
  return Sys::GetArrayDistance(points);
}

float ExtensionMethod::GetDistance(const std::vector<Vector2>* points) {
  if (!points) {
    PolylineWalk::WarnNull();
    return 0.0f;
  }
  return GetDistance(std::span<const Vector2>(*points));
}

void ExtensionMethod::DestroyAllChildren(engine::Transform* transform) {
  if (!transform) return;
  // Counting upwards relies on Destroy leaving the child list unchanged during the loop; if a
  // child left at once, the index would skip its neighbour.
  for (int i = 0; i < transform->childCount(); ++i) engine::Object::Destroy(transform->GetChild(i)->gameObject());
}

void ExtensionMethod::SetFriction(engine::Collider2D* collider, float friction) {
  if (!collider) {
    engine::Log::Error("ExtensionMethod.SetFriction: no collider given");
    return;
  }
  // An existing material is changed in place, so other colliders sharing it get the new friction
  // too; only a collider without one receives a new material.
  std::shared_ptr<engine::PhysicsMaterial2D> material = collider->sharedMaterial();
  if (!material) material = std::make_shared<engine::PhysicsMaterial2D>("Player");
  material->SetFriction(friction);
  collider->SetSharedMaterial(material);
}

namespace {

// The mesh the object's MeshFilter draws, or null after an error naming the object and caller.
const engine::Mesh* MeshOf(const engine::GameObject* object, const char* caller) {
  const engine::MeshFilter* filter = object ? object->GetComponent<engine::MeshFilter>() : nullptr;
  const engine::Mesh* mesh = filter ? filter->drawMesh() : nullptr;
  if (!mesh || mesh->vertices().empty()) {
    const std::string who = object ? "\"" + object->GetPath() + "\"" : "a null object";
    engine::Log::Error(std::string("ExtensionMethod.") + caller + ": " + who + " has no mesh with vertices");
    return nullptr;
  }
  return mesh;
}

// Extent of the mesh along x (axis 0) or y (any other axis). Self still includes the scale:
// vertices from -1 to 2 with scale 2 at position 10 give -2 to 4 in Self and 8 to 14 in World.
Range AxisRange(const engine::GameObject* object, Space space, int axis, const char* caller) {
  // Starts inverted so that the first vertex sets both ends; without a mesh min stays above max,
  // which a caller can test.
  Range r(2147483648.0f, -2147483648.0f);
  if (!object) {
    // Called only to log the error for a null object.
    MeshOf(object, caller);
    return r;
  }
  const engine::Transform* t = object->transform();
  const float scale = axis == 0 ? t->lossyScale().x : t->lossyScale().y;
  if (const engine::Mesh* mesh = MeshOf(object, caller))
    for (const Vector3& v : mesh->vertices()) {
      // Scaled before comparing, so a negative scale still leaves min below max.
      const float c = (axis == 0 ? v.x : v.y) * scale;
      r.min = std::min(r.min, c);
      r.max = std::max(r.max, c);
    }
  if (space == Space::World) {
    const float at = axis == 0 ? t->position().x : t->position().y;
    r.min += at;
    r.max += at;
  }
  return r;
}

}  // namespace

// The plain mean of the vertices, not the centre of the area: a vertex stored twice weighs twice.
// Self is in unscaled mesh coordinates, and without a mesh the mean stays at the origin, which
// World still transforms.
Vector3 ExtensionMethod::GetBarycenter(const engine::Transform* transform, Space space) {
  if (!transform) {
    MeshOf(nullptr, "GetBarycenter");
    return Vector3::zero();
  }
  Vector3 mean = Vector3::zero();
  if (const engine::Mesh* mesh = MeshOf(transform->gameObject(), "GetBarycenter")) {
    for (const Vector3& v : mesh->vertices()) mean += v;
    mean = mean / static_cast<float>(mesh->vertices().size());
  }
  return space == Space::Self ? mean : transform->TransformPoint(mean);
}

// Treats the vertices in order as a closed outline and returns its highest crossing with the
// vertical line through target.x; target.y is not used. Without a mesh or a crossing the answer is
// the object's position.
Vector2 ExtensionMethod::ClosestVerticalPoint(const engine::GameObject* object, Vector2 target, Space space) {
  if (!object) {
    MeshOf(object, "ClosestVerticalPoint");
    return Vector2::zero();
  }
  const engine::Transform* t = object->transform();
  const Vector2 position(t->position());
  const engine::Mesh* mesh = MeshOf(object, "ClosestVerticalPoint");
  if (!mesh) return position;
  const Vector3 scale = t->lossyScale();
  const auto& vs = mesh->vertices();
  auto world = [&](size_t i) { return position + Vector2(vs[i].x * scale.x, vs[i].y * scale.y); };
  bool found = false;
  Vector2 best;
  for (size_t i = 0; i < vs.size(); ++i) {
    const Vector2 a = world(i), b = world((i + 1) % vs.size());
    // Strict on both sides, which drops vertical edges and so keeps the divisor b.x - a.x below
    // from being zero.
    if (!(std::min(a.x, b.x) < target.x && target.x < std::max(a.x, b.x))) continue;
    // For an edge from (0, 1) to (4, 3) and target.x = 1 this is 1 + 2 * 1 / 4 = 1.5.
    const float y = a.y + (b.y - a.y) * (target.x - a.x) / (b.x - a.x);
    if (!found || y > best.y) {
      best = Vector2(target.x, y);
      found = true;
    }
  }
  if (!found) return position;
  return space == Space::Self ? best - position : best;
}

Range ExtensionMethod::WidthRange(const engine::GameObject* object, Space space) {
  return AxisRange(object, space, 0, "WidthRange");
}

Range ExtensionMethod::HeightRange(const engine::GameObject* object, Space space) {
  return AxisRange(object, space, 1, "HeightRange");
}

void ExtensionMethod::SetPivotOffset(engine::Mesh* mesh, Vector2 offset) {
  SetPivotOffset(mesh, Vector3(offset.x, offset.y, 0.0f));
}

// Moves the vertices and not the object, so the pivot shifts the opposite way relative to the
// shape. Repeated calls add up.
void ExtensionMethod::SetPivotOffset(engine::Mesh* mesh, const Vector3& offset) {
  if (!mesh) return;
  std::vector<Vector3> vertices = mesh->vertices();
  for (Vector3& v : vertices) v += offset;
  mesh->SetVertices(std::move(vertices));
}

std::shared_ptr<engine::Texture> ExtensionMethod::CopyTexture(const engine::Texture& texture) {
  auto copy = std::make_shared<engine::Texture>(texture.width(), texture.height(), texture.name);
  copy->filterMode = texture.filterMode;
  copy->SetPixels(texture.pixels());
  copy->Apply();
  return copy;
}

std::shared_ptr<engine::Texture> ExtensionMethod::ToTexture2D(engine::Renderer& renderer,
                                                             const engine::RenderTexture& texture) {
  std::shared_ptr<engine::Texture> copy = renderer.ReadPixels(texture);
  if (!copy) {
    engine::Log::Error("ExtensionMethod.ToTexture2D: cannot read the pixels of \"" + texture.name + "\"");
    return nullptr;
  }
  copy->Apply();
  return copy;
}

// Overwrites every pixel with transparent black and returns the same texture, so calls can be
// chained.
engine::Texture& ExtensionMethod::Clear(engine::Texture& texture) {
  texture.SetPixels(std::vector<engine::Color32>(texture.pixels().size(), engine::Color32{0, 0, 0, 0}));
  texture.Apply();
  return texture;
}

// Averages the channels of each frame, so a stereo frame of 0.2 and 0.6 becomes 0.4. When the clip
// has no channels or GetData fails, samples is left as it was.
void ExtensionMethod::GetDataMono(const engine::AudioClip& clip, std::span<float> samples, int offset) {
  const int channels = clip.channels();
  if (samples.empty() || channels <= 0) return;
  // One slot per channel and frame: 4 mono samples from a stereo clip need 8 floats.
  std::vector<float> frames(samples.size() * static_cast<size_t>(channels));
  if (!clip.GetData(frames, offset)) {
    engine::Log::Error("ExtensionMethod.GetDataMono: offset " + std::to_string(offset) + " lies outside clip \"" +
                       clip.name + "\"");
    return;
  }
  for (size_t k = 0; k < samples.size(); ++k) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += frames[k * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    samples[k] = sum / static_cast<float>(channels);
  }
}

// The aspect ratio scales the tangent of the half angle, not the angle: a vertical 90 degrees at
// 16:9 gives about 121.3 degrees, not 160.
float ExtensionMethod::HorizontalFOV(const engine::Camera& camera) {
  const float halfV = camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad;
  return 2.0f * std::atan(std::tan(halfV) * camera.aspect()) * engine::Mathf::Rad2Deg;
}

}  // namespace game

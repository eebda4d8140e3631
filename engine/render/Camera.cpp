/*
 * Maps points between world, viewport and screen for an orthographic view, and keeps one shared
 * list of enabled cameras from which main() picks. The viewport pair works from the transform's
 * position and z angle; the screen pair adds only a scaling by the target's size. Both take their
 * extent from viewHalfHeight() and aspect(), so results match a target once SetTargetSize has been
 * given its size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The enabled cameras. Every camera leaves the list when disabled or destroyed, so an engine
// reset (which destroys every object) leaves it empty.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() = default;
// The list holds plain pointers, so a camera has to leave it before its memory goes. Leaving twice
// is harmless.
Camera::~Camera() { Unlist(); }

void Camera::OnEnable() {
  auto& list = Enabled();
  // Enabling twice keeps a single entry at its first place, which matters because main() takes the
  // first match.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { Unlist(); }

void Camera::Unlist() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera* Camera::main() {
  Camera* fallback = nullptr;
  for (Camera* c : Enabled()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    // The search goes on after a fallback is found, since a tagged camera later in the list still
    // wins.
    if (!fallback && !c->targetTexture) fallback = c;
  }
  return fallback;
}

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  return pixelHeight_ > 0 ? static_cast<float>(pixelWidth_) / pixelHeight_ : 16.0f / 9.0f;
}

// Zero, negative and NaN values are all stored as 0, which makes aspect() follow the target again.
void Camera::SetAspect(float a) { aspect_ = a > 0.0f ? a : 0.0f; }
void Camera::ResetAspect() { aspect_ = 0.0f; }

float Camera::viewHalfHeight() const {
  const float a = aspect();
  if (minimumHalfWidth <= 0.0f || a <= 0.0f) return orthographicSize;
  // With orthographicSize 5, minimumHalfWidth 4 and aspect 0.5 this gives max(5, 8) = 8, and the
  // half width is then 8 * 0.5 = 4 as asked.
  return std::max(orthographicSize, minimumHalfWidth / a);
}

void Camera::SetTargetSize(int width, int height) {
  if (width > 0 && height > 0) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 camPos = transform()->position();
  const Affine2D view = Affine2D::TRS(camPos, transform()->eulerAngles().z, Vector3::one()).Inverse();
  const Vector2 v = view.MultiplyPoint(Vector2(world));
  const float h = viewHalfHeight(), w = h * aspect();
  return {v.x / (2.0f * w) + 0.5f, v.y / (2.0f * h) + 0.5f, world.z - camPos.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Vector3 camPos = transform()->position();
  const Affine2D toWorld = Affine2D::TRS(camPos, transform()->eulerAngles().z, Vector3::one());
  const float h = viewHalfHeight(), w = h * aspect();
  const Vector2 v{(viewport.x - 0.5f) * 2.0f * w, (viewport.y - 0.5f) * 2.0f * h};
  const Vector2 p = toWorld.MultiplyPoint(v);
  return {p.x, p.y, camPos.z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth_, v.y * pixelHeight_, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float w = static_cast<float>(std::max(pixelWidth_, 1)), h = static_cast<float>(std::max(pixelHeight_, 1));
  return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Affine2D Camera::WorldToPixelMatrix() const {
  const Vector3 camPos = transform()->position();
  const Affine2D view = Affine2D::TRS(camPos, transform()->eulerAngles().z, Vector3::one()).Inverse();
  const float h = viewHalfHeight(), w = h * aspect();
  Affine2D project;
  project.a = pixelWidth_ / (2.0f * w);
  // Negative because pixel rows run down while world y runs up. With a half height of 5 and 1080
  // pixels this is -108, so a point 5 above the camera lands at -540 + 540 = 0, the top edge.
  project.d = -pixelHeight_ / (2.0f * h);
  project.tx = pixelWidth_ * 0.5f;
  project.ty = pixelHeight_ * 0.5f;
  return project * view;
}

}  // namespace engine

/*
 * Keeps a second camera aimed at just the part of the main view that holds water, and sizes its
 * texture to match. Water bodies enter and leave a static list shared by all controllers;
 * LateUpdate has FollowWater turn that list into a box through WaterBox, then move the camera,
 * resize the texture and tell the materials. Awake must read the texture's full size before the
 * first resize, since each later box is measured against it.
 */
#include "game/world/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "game/world/Water.h"

namespace game {

namespace Mathf = engine::Mathf;
using engine::Vector2;
using engine::Vector3;

engine::Ref<CameraController> CameraController::main;
std::vector<engine::Ref<Water>> CameraController::users_;

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
  t.Field("refractionCamera", &CameraController::refractionCamera)
      .Field("rt_Refraction", &CameraController::rt_Refraction)
      .Field("refractionMaterials", &CameraController::refractionMaterials);
}

void CameraController::Awake() {
  if (!main) main = this;
  for (const auto& material : refractionMaterials)
    if (material && rt_Refraction) material->SetTexture("_RefractionTex", rt_Refraction);
  if (refractionCamera && rt_Refraction && !refractionCamera->targetTexture) refractionCamera->targetTexture = rt_Refraction;
  if (refractionCamera && refractionCamera->targetTexture) {
    fullWidth_ = refractionCamera->targetTexture->width();
    fullHeight_ = refractionCamera->targetTexture->height();
  }
  LateUpdate();
}

void CameraController::OnDestroy() {
  // Only the controller that holds the role gives it up, so destroying a later one leaves `main`
  // in place.
  if (main.get() == this) main.Reset();
}

void CameraController::LateUpdate() {
  if (!refractionCamera) return;
  engine::Camera* view = engine::Camera::main();
  // FollowWater comes last because it needs a view and a non-zero size, and because it moves the
  // camera and resizes the texture as it answers.
  const bool needed = !users_.empty() && refractionCamera->targetTexture && fullWidth_ > 0 && fullHeight_ > 0 && view &&
                      view != refractionCamera.get() && FollowWater(*view);
  if (refractionCamera->enabled() != needed) refractionCamera->SetEnabled(needed);
}

bool CameraController::WaterBox(const engine::Camera& view, engine::Rect& box) const {
  const engine::Affine2D toPixels = view.WorldToPixelMatrix();
  // For a 512-texel texture and a 1024-pixel view the scale is 0.5; the floor of 1 avoids a
  // division by zero.
  const float sx = static_cast<float>(fullWidth_) / static_cast<float>(std::max(view.pixelWidth(), 1));
  const float sy = static_cast<float>(fullHeight_) / static_cast<float>(std::max(view.pixelHeight(), 1));
  // The box starts inside out, so with no usable water it stays that way and fails the overlap
  // test below.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const engine::Ref<Water>& ref : users_) {
    const Water* water = ref.get();
    if (!water || !water->GetMesh() || water->GetMesh()->vertexCount() == 0) continue;
    const engine::Affine2D m = toPixels * water->transform()->localToWorldMatrix();
    const Vector3 lo = water->GetMesh()->bounds().min(), hi = water->GetMesh()->bounds().max();
    // All four corners are needed, since under rotation any of them can be the outermost.
    for (const Vector2 corner : {Vector2(lo.x, lo.y), Vector2(hi.x, lo.y), Vector2(hi.x, hi.y), Vector2(lo.x, hi.y)}) {
      const Vector2 p = m.MultiplyPoint(corner);
      x0 = std::min(x0, p.x * sx);
      x1 = std::max(x1, p.x * sx);
      y0 = std::min(y0, p.y * sy);
      y1 = std::max(y1, p.y * sy);
    }
  }
  const float w = static_cast<float>(fullWidth_), h = static_cast<float>(fullHeight_);
  // Edges move outwards to the grid: with a margin of 4 and a grid of 16, 37 goes down to 32 and
  // 100 goes up to 112.
  const auto down = [](float v, float limit) { return Mathf::Clamp(std::floor((v - kMarginTexels) / kSnapTexels) * kSnapTexels, 0.0f, limit); };
  const auto up = [](float v, float limit) { return Mathf::Clamp(std::ceil((v + kMarginTexels) / kSnapTexels) * kSnapTexels, 0.0f, limit); };
  // Also false for a box wholly off the view, or NaN from a degenerate view.
  if (!(x1 > 0.0f && y1 > 0.0f && x0 < w && y0 < h)) return false;
  const float left = down(x0, w), top = down(y0, h);
  box = engine::Rect(left, top, up(x1, w) - left, up(y1, h) - top);
  return box.width > 0.0f && box.height > 0.0f;
}

bool CameraController::FollowWater(const engine::Camera& view) {
  engine::Rect box;
  if (!WaterBox(view, box)) return false;
  const float w = static_cast<float>(fullWidth_), h = static_cast<float>(fullHeight_);
  const engine::Vector4 shown(box.x / w, box.y / h, box.width / w, box.height / h);
  // The camera shows that part of the main view: its centre, the main view's angle, its share of
  // the height (the view's own, minimum width included), and its shape on the screen.
  engine::Transform* own = refractionCamera->transform();
  // The box counts from the top and the viewport from the bottom: a top of 0.25 and a height of
  // 0.25 give a centre at 1 - 0.375 = 0.625.
  const Vector3 centre(shown.x + shown.z * 0.5f, 1.0f - (shown.y + shown.w * 0.5f), 0.0f);
  own->SetPosition(view.ViewportToWorldPoint(centre));
  own->SetEulerAngles(view.transform()->eulerAngles());
  // A minimum width left here could widen the small view beyond its box.
  refractionCamera->minimumHalfWidth = 0.0f;
  refractionCamera->orthographicSize = view.viewHalfHeight() * shown.w;
  refractionCamera->SetAspect(view.aspect() * shown.z / shown.w);
  refractionCamera->targetTexture->Resize(static_cast<int>(box.width), static_cast<int>(box.height));
  for (const auto& material : refractionMaterials)
    if (material) material->SetVector("_RefractionRect", shown);
  return true;
}

void CameraController::AddRefractionUser(Water* water) {
  if (water && std::none_of(users_.begin(), users_.end(), [water](const engine::Ref<Water>& u) { return u.get() == water; }))
    users_.emplace_back(water);
}

void CameraController::RemoveRefractionUser(Water* water) {
  // Dead references go too, whichever body is being removed.
  std::erase_if(users_, [water](const engine::Ref<Water>& u) { return !u || u.get() == water; });
}

int CameraController::refractionUsers() {
  return static_cast<int>(std::count_if(users_.begin(), users_.end(), [](const engine::Ref<Water>& u) { return u.get() != nullptr; }));
}

void CameraController::ResetStatics() {
  main.Reset();
  users_.clear();
}

}  // namespace game

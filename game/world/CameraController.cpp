#include "game/world/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace game {

engine::Ref<CameraController> CameraController::main;
int CameraController::refractionUsers_ = 0;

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
  LateUpdate();
}

void CameraController::OnDestroy() {
  if (main.get() == this) main.Reset();
}

void CameraController::LateUpdate() {
  if (!refractionCamera) return;
  const bool needed = refractionUsers_ > 0 && refractionCamera->targetTexture;
  if (refractionCamera->enabled() != needed) refractionCamera->SetEnabled(needed);
  if (needed) FollowMainCamera();
}

void CameraController::FollowMainCamera() {
  engine::Camera* view = engine::Camera::main();
  if (!view || view == refractionCamera.get()) return;
  engine::Transform* own = refractionCamera->transform();
  own->SetPosition(view->transform()->position());
  own->SetEulerAngles(view->transform()->eulerAngles());
  refractionCamera->orthographicSize = view->orthographicSize;
  refractionCamera->SetAspect(view->aspect());
}

void CameraController::AddRefractionUser() { ++refractionUsers_; }

void CameraController::RemoveRefractionUser() {
  if (refractionUsers_ > 0) --refractionUsers_;
}

void CameraController::ResetStatics() {
  main.Reset();
  refractionUsers_ = 0;
}

}  // namespace game

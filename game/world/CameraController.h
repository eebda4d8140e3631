#pragma once
// CameraController: the registry point for the refraction camera, whose render texture the water
// and similar materials sample as "_RefractionTex". The first one created is `main`.
//
// What the water needs of it: at creation it hands `rt_Refraction` to every material of
// `refractionMaterials`; after all updates it keeps `refractionCamera` showing exactly what the
// main camera shows (position, angle, half-height and aspect, so the texture's pixels line up
// with the screen's at any window shape), and draws it only while some water body is enabled
// (AddRefractionUser / RemoveRefractionUser), so a level without water pays nothing for it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace engine

namespace game {

class CameraController : public engine::Component {
 public:
  WOBBLE_COMPONENT(CameraController)

  static engine::Ref<CameraController> main;

  /// The camera that draws the view behind the water into `rt_Refraction`.
  engine::Ref<engine::Camera> refractionCamera;
  /// The render texture it draws into.
  std::shared_ptr<engine::RenderTexture> rt_Refraction;
  /// The materials that sample that texture.
  std::vector<std::shared_ptr<engine::Material>> refractionMaterials;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// A water body began (or stopped) needing the refraction view.
  static void AddRefractionUser();
  static void RemoveRefractionUser();
  /// Water bodies enabled now.
  static int refractionUsers() { return refractionUsers_; }

  /// Forgets `main` and the users (Engine::Reset).
  static void ResetStatics();

 private:
  void FollowMainCamera();
  static int refractionUsers_;
};

}  // namespace game

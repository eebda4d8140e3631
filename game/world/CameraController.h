#pragma once
// CameraController: the registry point for the refraction camera, whose render texture the water
// and similar materials sample as "_RefractionTex". The first one created is `main`.
//
// What the water needs of it: at creation it hands `rt_Refraction` to every material of
// `refractionMaterials`; after all updates it keeps `refractionCamera` showing the part of the
// main camera's view that the enabled water bodies cover (AddRefractionUser /
// RemoveRefractionUser), at the texture's authored density: the texture shrinks to that part,
// and the materials learn where it lies on the screen ("_RefractionRect"), so its texels land
// where those of a whole view would. The camera draws only while some water body is in view, so
// a level without water, or a frame with none on screen, pays nothing for it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Camera;
struct Rect;
class Material;
class RenderTexture;
}  // namespace engine

namespace game {

class Water;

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
  static void AddRefractionUser(Water* water);
  static void RemoveRefractionUser(Water* water);
  /// Water bodies enabled now.
  static int refractionUsers();

  /// Forgets `main` and the users (Engine::Reset).
  static void ResetStatics();

  /// Texels of the whole view the texture's edges keep beyond the water (the sway reaches two
  /// screen pixels), and the grid its edges snap to, so that small waves seldom resize it.
  static constexpr float kMarginTexels = 4.0f;
  static constexpr float kSnapTexels = 16.0f;

 private:
  /// Aims the camera at the water bodies in `view`; false when none is in view.
  bool FollowWater(const engine::Camera& view);
  /// The water bodies' box in texels of a whole view (`fullWidth_` x `fullHeight_`, from the
  /// top-left); false when none is in view.
  bool WaterBox(const engine::Camera& view, engine::Rect& box) const;
  int fullWidth_ = 0, fullHeight_ = 0;  // the texture's authored size: that of a whole view
  static std::vector<engine::Ref<Water>> users_;
};

}  // namespace game

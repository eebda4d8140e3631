#pragma once
// Camera: an orthographic view of the world. Its position and z angle come from its Transform;
// orthographicSize is half the view's height in world units; the aspect ratio (width / height)
// follows the target it draws into unless set. Screen points are in pixels with the origin at
// the bottom-left of the target (as the input layer reports the pointer); z is the distance
// along the view direction (+z).
//
// Camera::main() is the first enabled camera tagged "MainCamera" (or, when none is tagged, the
// first enabled camera that draws to the screen). A camera with a targetTexture draws into it
// before the main camera draws the screen.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
 public:
  WOBBLE_COMPONENT(Camera)
  Camera();
  ~Camera() override;

  /// Half the view's height in world units.
  float orthographicSize = 5.0f;
  /// Half a width in world units that stays in view at every aspect (0: none). A target narrower
  /// than minimumHalfWidth / orthographicSize shows more above and below instead of cutting the
  /// sides, as a wider target shows more at the sides.
  float minimumHalfWidth = 0.0f;
  /// Vertical field of view in degrees. The engine's cameras draw orthographically; the value is
  /// kept for content and helpers that reason about a perspective view of the same camera.
  float fieldOfView = 60.0f;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  /// Layers drawn: bit n set draws objects on layer n.
  int cullingMask = -1;
  /// Cameras with a target texture draw in increasing depth.
  float depth = 0.0f;
  /// Null draws to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  /// Width / height: the target's unless set with SetAspect.
  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect();
  /// Half the height shown: orthographicSize, grown where minimumHalfWidth needs it. Every
  /// mapping between world and screen uses it.
  float viewHalfHeight() const;
  /// Size in pixels of what the camera draws into (1920 x 1080 until it first draws).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  /// The renderer tells the camera the size of its target before drawing.
  void SetTargetSize(int width, int height);

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  /// Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  /// World (x, y) to target pixels with the origin at the top-left, y down (what draw lists use).
  Affine2D WorldToPixelMatrix() const;

  static Camera* main();
  /// Enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unlist();

  float aspect_ = 0.0f;  // 0: follow the target
  int pixelWidth_ = 1920, pixelHeight_ = 1080;
};

}  // namespace engine

#pragma once
// CanvasScaler: how big one canvas unit is on screen. The UI is laid out for a reference
// resolution (1920 x 1080) and scaled to the window, matching its width, its height, or a blend
// of the two in log space (so a window twice as wide and half as high at match 0.5 keeps
// scale 1), or shrunk to fit (the reference rectangle whole in the window at any shape).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  WOBBLE_COMPONENT(CanvasScaler)

  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// Canvas units of the layout the screens were designed at.
  Vector2 referenceResolution{1920, 1080};
  /// ScaleWithScreenSize: blend the width and height scales, or take the smaller one.
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// MatchWidthOrHeight: 0 matches the width, 1 the height, values between blend them.
  float matchWidthOrHeight = 0;
  /// Used by ConstantPixelSize: canvas units per pixel are 1 / scaleFactor.
  float scaleFactor = 1;

  /// Pixels per canvas unit for a screen of the given size.
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine

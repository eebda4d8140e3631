/*
 * Computes the pixels per canvas unit from a fixed factor, the smaller axis ratio, or a blend of
 * both ratios, with 1 as the fallback for sizes that are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
    return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Shrink)
    return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
  float logWidth = std::log2(screenWidth / referenceResolution.x);
  float logHeight = std::log2(screenHeight / referenceResolution.y);
  float match = Mathf::Clamp01(matchWidthOrHeight);
  // For 3840 x 540 against 1920 x 1080 the logs are 1 and -1; match 0.5 gives 0, so the scale is
  // 1.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine

#pragma once
// Canvas: the root of a screen-space UI drawn over the world. It drives its own RectTransform
// from the window: centred on the screen, scaled by the CanvasScaler's factor, and as large as
// the screen in canvas units, so every rectangle below it has world coordinates in screen pixels
// (origin bottom-left, as the input layer reports the pointer).
//
// Canvases draw after the world and the full-screen passes, through the renderer's overlay, in
// ascending sortingOrder (ties in the order they were enabled). A Canvas below another canvas is
// part of that canvas and draws with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;
class Renderer;
class ShaderRegistry;

class Canvas : public Component {
 public:
  WOBBLE_COMPONENT(Canvas)

  enum class RenderMode { ScreenSpaceOverlay };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Canvases with a higher order draw on top and are hit first.
  int sortingOrder = 0;

  /// Pixels per canvas unit in use (from the CanvasScaler on this object, or 1 without one).
  float scaleFactor() const { return scaleFactor_; }
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

  /// Lays the canvas out for a screen of this size (the frame does it with the screen size and
  /// again with the render target's).
  void ApplyScreenSize(int width, int height);
  /// Appends every visible graphic below this canvas, in hierarchy order; images with a
  /// material draw through `shaders` (without them, as plain images), vector shapes and texts
  /// from the atlases there are.
  void Draw(DrawList& list, int width, int height, const ShaderRegistry* shaders = nullptr,
            const CanvasAtlases& atlases = {});

  /// Every enabled root canvas, in drawing order (bottom first). The list is reused by the next
  /// call: take a copy to keep it past one.
  static const std::vector<Canvas*>& RootCanvases();
  /// Lays out and draws every root canvas.
  static void DrawAll(DrawList& list, int width, int height, const ShaderRegistry* shaders = nullptr,
                      const CanvasAtlases& atlases = {});
  /// Makes `renderer` draw the canvases as its overlay, after the world and the full-screen
  /// passes, with its shaders; returns the overlay's id. The application calls it once.
  static int AttachTo(Renderer& renderer);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void DrawTree(GameObject* object, const CanvasDrawContext& context, float alpha);
  void EnsureRectTransform();

  float scaleFactor_ = 1;
  int appliedWidth_ = -1, appliedHeight_ = -1;
  uint64_t enableOrder_ = 0;
};

}  // namespace engine

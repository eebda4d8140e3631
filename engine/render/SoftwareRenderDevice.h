#pragma once
// SoftwareRenderDevice: draws with the engine's SoftwareRasterizer into images in memory: the
// screen (headless, or a window without an accelerated renderer, presented through the window
// surface) and one image per render texture. Textures are read straight from their pixels, so
// nothing is uploaded.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class Texture;

class SoftwareRenderDevice : public RenderDevice {
 public:
  static std::unique_ptr<SoftwareRenderDevice> Headless(int width, int height);
  /// Draws for `window` and presents through its surface; null when the window has none.
  static std::unique_ptr<SoftwareRenderDevice> ForWindow(SDL_Window* window);

  int width() const override;
  int height() const override;
  bool software() const override { return true; }
  const std::string& driverName() const override { return driver_; }
  void SetTarget(const RenderTexture* target) override;
  void Clear(const Color& color) override;
  void Submit(const DrawList& list) override;
  bool ReadPixels(std::vector<Color32>& out, int& width, int& height) override;
  void Present() override;
  void ReleaseUnusedTextures() override;
  int textureCount() const override { return static_cast<int>(targets_.size()); }

 private:
  SoftwareRenderDevice(int width, int height, SDL_Window* window);
  struct Image {
    std::vector<Color32> pixels;
    int width = 0, height = 0;
    uint32_t slot = 0, generation = 0;
  };
  Image& TargetImage(const RenderTexture& texture);
  void FitScreen();

  Image screen_;
  std::unordered_map<uint64_t, Image> targets_;  // by render texture instance id
  Image* current_ = &screen_;
  SDL_Window* window_;
  std::string driver_ = "wobble-software";
};

}  // namespace engine

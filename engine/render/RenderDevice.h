#pragma once
// RenderDevice: what the Renderer draws with. Two kinds:
//   SdlRenderDevice       SDL_Renderer + SDL_RenderGeometry: accelerated (OpenGL) with a window.
//   SoftwareRenderDevice  the engine's own rasteriser on the CPU: headless (no display or video
//                         driver needed), and windowed where no accelerated renderer exists
//                         (it then presents through the window surface).
// A device keeps its copy of each engine texture (uploaded on first use and again after
// Apply), draws draw lists into the screen or a render texture, and reads pixels back.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

class DrawList;
class RenderTexture;

class RenderDevice {
 public:
  /// The accelerated renderer of the window; the software one (one log line) when there is
  /// none. Null, logged, when neither works.
  static std::unique_ptr<RenderDevice> ForWindow(SDL_Window* window, bool vsync);
  /// The software rasteriser drawing into a width x height image.
  static std::unique_ptr<RenderDevice> Headless(int width, int height);

  virtual ~RenderDevice() = default;

  /// Size of the screen target in pixels (a window's drawable size may change between frames).
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual bool software() const = 0;
  /// "opengl", "software" (SDL's driver names), "wobble-software" for the engine's rasteriser.
  virtual const std::string& driverName() const = 0;
  /// The OpenGL implementation's own name (GL_RENDERER, "llvmpipe (LLVM 15.0.6, 256 bits)") on
  /// an OpenGL renderer; empty elsewhere.
  virtual std::string glRenderer() const { return {}; }

  /// Null draws to the screen.
  virtual void SetTarget(const RenderTexture* target) = 0;
  virtual void Clear(const Color& color) = 0;
  virtual void Submit(const DrawList& list) = 0;
  /// The current target's pixels, row by row from the top-left.
  virtual bool ReadPixels(std::vector<Color32>& out, int& width, int& height) = 0;
  virtual void Present() = 0;
  /// Frees the device's copies of engine textures that no longer exist.
  virtual void ReleaseUnusedTextures() = 0;
  /// Textures the device holds a copy of (diagnostics, tests).
  virtual int textureCount() const = 0;
};

}  // namespace engine

/*
 * Chooses the drawing backend: a window gets the accelerated SDL renderer if one can be created,
 * else the software rasteriser, and null with a logged error if both fail.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SoftwareRenderDevice.h"

namespace engine {

std::unique_ptr<RenderDevice> RenderDevice::ForWindow(SDL_Window* window, bool vsync) {
  if (!window) {
    Log::Error("Renderer: no window to draw into");
    return nullptr;
  }
  // Target-texture support is requested because SetTarget draws into render textures; vsync
  // affects only this SDL attempt, not the software fallback.
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  if (auto sdl = SdlRenderDevice::Create(window, flags)) return sdl;
  Log::Warning(std::string("Renderer: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
  if (auto soft = SoftwareRenderDevice::ForWindow(window)) return soft;
  Log::Error(std::string("Renderer: the window has neither a renderer nor a surface: ") + SDL_GetError());
  return nullptr;
}

std::unique_ptr<RenderDevice> RenderDevice::Headless(int width, int height) {
  return SoftwareRenderDevice::Headless(width, height);
}

}  // namespace engine

/*
 * Each drawing call works on the image that current_ points at: the screen, or an image kept in
 * targets_ for each render texture id. SetTarget chooses it and first brings its size up to date,
 * so call it again after the window or a render texture changes size. Submit hands each batch to
 * the rasteriser with a plain view of its texture's pixels. Present copies the screen image to the
 * window surface, whatever the current target is.
 */
#include "engine/render/SoftwareRenderDevice.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

// Sizes below 1 become 1, so the screen image has at least one pixel.
SoftwareRenderDevice::SoftwareRenderDevice(int width, int height, SDL_Window* window) : window_(window) {
  screen_.width = std::max(width, 1);
  screen_.height = std::max(height, 1);
  screen_.pixels.assign(static_cast<size_t>(screen_.width) * screen_.height, Color32{0, 0, 0, 255});
}

std::unique_ptr<SoftwareRenderDevice> SoftwareRenderDevice::Headless(int width, int height) {
  return std::unique_ptr<SoftwareRenderDevice>(new SoftwareRenderDevice(width, height, nullptr));
}

std::unique_ptr<SoftwareRenderDevice> SoftwareRenderDevice::ForWindow(SDL_Window* window) {
  if (!window || !SDL_GetWindowSurface(window)) return nullptr;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return std::unique_ptr<SoftwareRenderDevice>(new SoftwareRenderDevice(w, h, window));
}

int SoftwareRenderDevice::width() const {
  if (!window_) return screen_.width;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(w, 1);
}

int SoftwareRenderDevice::height() const {
  if (!window_) return screen_.height;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(h, 1);
}

// Runs when the screen becomes the target. A changed size wipes the old picture to opaque black;
// an unchanged one keeps it.
void SoftwareRenderDevice::FitScreen() {
  const int w = width(), h = height();
  if (w == screen_.width && h == screen_.height) return;
  screen_.width = w;
  screen_.height = h;
  screen_.pixels.assign(static_cast<size_t>(w) * h, Color32{0, 0, 0, 255});
}

SoftwareRenderDevice::Image& SoftwareRenderDevice::TargetImage(const RenderTexture& texture) {
  // A new id gets an empty 0 x 0 image here, so the size test below allocates it: a 64 x 32
  // texture gets 2048 clear pixels. Inserting into an unordered_map does not move its elements, so
  // current_ stays valid.
  Image& img = targets_[texture.GetInstanceID()];
  if (img.width != texture.width() || img.height != texture.height()) {
    img.width = texture.width();
    img.height = texture.height();
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, Color32{0, 0, 0, 0});
  }
  // ReleaseUnusedTextures resolves these two numbers to learn whether the render texture still
  // exists, without keeping a pointer to it.
  img.slot = texture.slot();
  img.generation = texture.generation();
  return img;
}

void SoftwareRenderDevice::SetTarget(const RenderTexture* target) {
  if (target) {
    current_ = &TargetImage(*target);
  } else {
    FitScreen();
    current_ = &screen_;
  }
}

void SoftwareRenderDevice::Clear(const Color& color) {
  SoftwareRasterizer::Clear({current_->pixels.data(), current_->width, current_->height}, Color32::From(color));
}

void SoftwareRenderDevice::Submit(const DrawList& list) {
  const SoftwareRasterizer::Target target{current_->pixels.data(), current_->width, current_->height};
  for (const DrawBatch& b : list.batches()) {
    if (b.indices.empty()) continue;
    SoftwareRasterizer::Image image;
    if (b.texture) {
      image.bilinear = b.texture->filterMode == FilterMode::Bilinear;
      if (auto* rt = dynamic_cast<const RenderTexture*>(b.texture)) {
        const Image& drawn = TargetImage(*rt);
        // There is one image per id, so equal addresses mean the batch would read the pixels it is
        // writing. Only that batch is skipped.
        if (&drawn == current_) {
          Log::ErrorOnce("render.feedback", "Renderer: a render texture cannot be drawn into itself");
          continue;
        }
        image.pixels = drawn.pixels.data();
        image.width = drawn.width;
        image.height = drawn.height;
      } else {
        image.pixels = b.texture->pixels().data();
        image.width = b.texture->width();
        image.height = b.texture->height();
      }
      // A texture without pixels drops its batch rather than drawing it untextured.
      if (!image.pixels || image.width <= 0 || image.height <= 0) continue;
    }
    SoftwareRasterizer::DrawTriangles(target, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                                      static_cast<int>(b.indices.size()), b.texture ? &image : nullptr, b.blend);
  }
}

bool SoftwareRenderDevice::ReadPixels(std::vector<Color32>& out, int& w, int& h) {
  out = current_->pixels;
  w = current_->width;
  h = current_->height;
  return !out.empty();
}

void SoftwareRenderDevice::Present() {
  if (!window_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  // The surface borrows screen_.pixels instead of copying them, so it must be freed before that
  // vector is resized. The pitch is in bytes: 800 pixels give 3200.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(screen_.pixels.data(), screen_.width, screen_.height, 32,
                                                          screen_.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!frame) return;
  // SDL blends surfaces that have an alpha channel by default, which would mix the frame with what
  // the window showed before.
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(frame, nullptr, surface, nullptr);
  SDL_FreeSurface(frame);
  SDL_UpdateWindowSurface(window_);
}

void SoftwareRenderDevice::ReleaseUnusedTextures() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    // The current image stays even if its render texture is gone, since current_ would dangle; a
    // later call can drop it once the target has changed.
    if (&it->second != current_ && !Object::Resolve(it->second.slot, it->second.generation)) it = targets_.erase(it);
    else ++it;
  }
}

}  // namespace engine

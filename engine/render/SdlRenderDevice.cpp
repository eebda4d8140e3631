#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Mesa's software OpenGL (llvmpipe, what a machine without a GPU offers) draws on worker threads
// only once commands are flushed, and SDL hands its queue to OpenGL only when it presents: left
// alone, the main thread sets up every triangle of the frame and then waits while the workers
// draw all of it. Starting the GPU every three quarters of a screen of work lets them draw one
// part while the main thread sets up the next (a fifth off the busy benchmark frame); each start
// costs a little, and half or a whole screen measured the same. The screen is the measure in
// every target: sized to a small target, the budget started the GPU a dozen times on an
// eighth-size image (each start costs llvmpipe a pass of all its threads).
constexpr float kStartWorkScreens = 0.75f;
// Setting up and walking a triangle costs about as much as filling this many pixels.
constexpr float kTriangleWorkPixels = 32.0f;
// A run of opaque triangles this large (pixels) pays for the draw that drawing it without
// blending adds.
constexpr float kOpaqueRunPixels = 4096.0f;

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

SDL_BlendMode ToSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Blend: return SDL_BLENDMODE_BLEND;
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    driver_ = info.name ? info.name : "";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // Only SDL's OpenGL renderers run on a GL context: glFlush means nothing to the others.
  if (!software_ && driver_.rfind("opengl", 0) == 0) {
    glFlush_ = SDL_GL_GetProcAddress("glFlush");
    // SDL made its context current: the implementation's name says whether a GPU draws.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const GLubyte* name = getString(GL_RENDERER)) glRenderer_ = reinterpret_cast<const char*>(name);
  }
  SetTarget(nullptr);
}

void SdlRenderDevice::PrepareWindowAttributes() {
  // Drawing in 2D needs neither depth nor stencil. Mesa's llvmpipe draws an axis-aligned quad as
  // one rectangle (cheaper to set up than its two triangles) only into a target without them.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Create(SDL_Window* window, uint32_t flags) {
  // A window made without OpenGL is made again by SDL's OpenGL renderer, with these.
  PrepareWindowAttributes();
  // SDL turns batching off when a driver is named by hint; the engine's one OpenGL call (glFlush,
  // see StartQueued) comes right after SDL_RenderFlush, so batching is always safe and saves a
  // flush per draw.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
  if (!r) return nullptr;
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(r));
}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [id, e] : textures_) SDL_DestroyTexture(e.sdl);
  SDL_DestroyRenderer(renderer_);
}

int SdlRenderDevice::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderDevice::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

SdlRenderDevice::Entry* SdlRenderDevice::Bind(const Texture& texture) {
  const uint64_t id = texture.GetInstanceID();
  Entry& e = textures_[id];
  const bool target = dynamic_cast<const RenderTexture*>(&texture) != nullptr;
  if (e.sdl && (e.width != texture.width() || e.height != texture.height())) {
    SDL_DestroyTexture(e.sdl);
    e.sdl = nullptr;
  }
  if (!e.sdl) {
    e.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                              target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                              std::max(texture.width(), 1), std::max(texture.height(), 1));
    if (!e.sdl) {
      Log::ErrorOnce("render.texture." + std::to_string(id),
                     "Texture '" + texture.name + "': cannot create it on the renderer: " + SDL_GetError());
      textures_.erase(id);
      return nullptr;
    }
    e.slot = texture.slot();
    e.generation = texture.generation();
    e.width = texture.width();
    e.height = texture.height();
    e.revision = 0;
    e.scaleMode = e.blendMode = -1;
  }
  if (!target && e.revision != texture.revision() && !texture.pixels().empty()) {
    Upload(e, texture);
    e.revision = texture.revision();
  }
  // SDL's OpenGL renderer sets the filter on the texture at once, with GL calls of its own:
  // only when it changes.
  const int scale = texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (e.scaleMode != scale) {
    SDL_SetTextureScaleMode(e.sdl, static_cast<SDL_ScaleMode>(scale));
    e.scaleMode = scale;
  }
  return &e;
}

void SdlRenderDevice::SetTarget(const RenderTexture* target) {
  Entry* e = target ? Bind(*target) : nullptr;
  if (SDL_SetRenderTarget(renderer_, e ? e->sdl : nullptr) != 0)
    Log::ErrorOnce("render.target", std::string("Renderer: cannot draw into a render texture: ") + SDL_GetError());
  // With a target set, SDL gives the target's size as the output's.
  targetWidth_ = e ? e->width : width();
  targetHeight_ = e ? e->height : height();
  targetPixels_ = static_cast<int64_t>(targetWidth_) * targetHeight_;
  if (!e) screenPixels_ = targetPixels_;
  // Triangles are dropped by the target's pixel grid only while SDL draws on it one to one.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  cullTriangles_ = sx == 1.0f && sy == 1.0f;
}

void SdlRenderDevice::Clear(const Color& color) {
  const Color32 c = Color32::From(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  queuedWork_ += static_cast<float>(targetPixels_);
}

void SdlRenderDevice::Submit(const DrawList& list) {
  const float budget = kStartWorkScreens * static_cast<float>(screenPixels_);
  const Texture* last = nullptr;  // the texture of the batch before
  for (const DrawBatch& b : list.batches()) {
    const int count = static_cast<int>(b.indices.size()) / 3 * 3;
    if (count == 0 || b.vertices.empty()) continue;
    // Untextured geometry after an atlas with a white block samples the block: SDL then merges
    // it into one draw with its neighbours of that atlas.
    const Texture* source = b.texture ? b.texture : (last && last->whiteTexel ? last : nullptr);
    const float* fixedUv = b.texture || !source ? nullptr : &source->whiteTexel->x;
    Entry* e = source ? Bind(*source) : nullptr;
    if (source && !e) continue;
    last = source;
    SetBlend(e, b.blend);
    if (!glFlush_) {
      Draw(b, e ? e->sdl : nullptr, fixedUv, b.indices.data(), count);
      continue;
    }
    HandOver(b, e, fixedUv, count, budget);
  }
}

void SdlRenderDevice::SetBlend(Entry* e, BlendMode mode) {
  if (!e) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(mode));
  } else if (e->blendMode != static_cast<int>(mode)) {
    SDL_SetTextureBlendMode(e->sdl, ToSdl(mode));
    e->blendMode = static_cast<int>(mode);
  }
}

void SdlRenderDevice::HandOver(const DrawBatch& b, Entry* e, const float* fixedUv, int count, float budget) {
  SDL_Texture* texture = e ? e->sdl : nullptr;
  // Blending an opaque colour gives the colour itself, but costs llvmpipe a read of every pixel
  // underneath, and only unblended geometry lets it skip what a tile covered whole hides. So a
  // blended batch of plain colours (untextured, or on an atlas's white block) draws its large
  // runs of opaque triangles without blending; a short run stays in its neighbours' draw, as
  // each change of mode costs a draw.
  const bool split = b.blend == BlendMode::Blend && (!texture || fixedUv);
  BlendMode mode = b.blend;  // of the triangles in shown_
  int runEnd = 0;            // where the run the triangle at i lies in ends
  bool runOpaque = false;
  shown_.clear();
  const auto flush = [&] {
    if (shown_.empty()) return;
    SetBlend(e, mode);
    Draw(b, texture, fixedUv, shown_.data(), static_cast<int>(shown_.size()));
    shown_.clear();
  };
  // Hand over the triangles that can show in parts of about `budget` pixels of work, starting
  // the GPU on each.
  for (int i = 0; i < count; i += 3) {
    if (split && i >= runEnd) runEnd = OpaqueRunEnd(b, i, count, runOpaque);
    if (!MayCoverSample(b, i)) continue;
    const BlendMode want = split && runOpaque ? BlendMode::None : b.blend;
    if (want != mode) {
      flush();
      mode = want;
    }
    shown_.insert(shown_.end(), b.indices.begin() + i, b.indices.begin() + i + 3);
    queuedWork_ += TriangleWork(b, i);
    if (queuedWork_ < budget) continue;
    flush();
    StartQueued();
  }
  flush();
}

int SdlRenderDevice::OpaqueRunEnd(const DrawBatch& b, int first, int count, bool& opaque) {
  const int n = static_cast<int>(b.vertices.size());
  const auto solid = [&](int i) {
    for (int k = i; k < i + 3; ++k)
      if (b.indices[k] < 0 || b.indices[k] >= n || b.vertices[b.indices[k]].color.a != 255) return false;
    return true;
  };
  int end = first;
  float area = 0;
  while (end < count && solid(end)) {
    area += TriangleWork(b, end) - kTriangleWorkPixels;
    end += 3;
  }
  opaque = area >= kOpaqueRunPixels;
  return std::max(end, first + 3);
}

bool SdlRenderDevice::CoversNoSample(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, int width, int height) {
  // OpenGL samples a pixel at its centre: one inside the triangle lies inside its bounding box.
  // The box grows a little for the rasteriser's snapping of vertices to its subpixel grid.
  constexpr float kSnap = 1.0f / 64.0f;
  const auto none = [](float lo, float hi, int size) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return false;  // left to the GPU as it is
    const float first = std::max(std::ceil(lo - 0.5f - kSnap), 0.0f);
    const float end = std::min(std::floor(hi - 0.5f + kSnap), static_cast<float>(size - 1));
    return first > end;
  };
  return none(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width) ||
         none(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), height);
}

bool SdlRenderDevice::MayCoverSample(const DrawBatch& b, int first) const {
  if (!cullTriangles_) return true;
  const int n = static_cast<int>(b.vertices.size());
  const int i0 = b.indices[first], i1 = b.indices[first + 1], i2 = b.indices[first + 2];
  if (std::min({i0, i1, i2}) < 0 || std::max({i0, i1, i2}) >= n) return true;  // SDL refuses it, as before
  return !CoversNoSample(b.vertices[i0], b.vertices[i1], b.vertices[i2], targetWidth_, targetHeight_);
}

void SdlRenderDevice::Draw(const DrawBatch& b, SDL_Texture* texture, const float* fixedUv, const int* indices, int count) {
  const DrawVertex* v = b.vertices.data();
  constexpr int stride = static_cast<int>(sizeof(DrawVertex));
  // A fixed texture coordinate is read for every vertex (a stride of 0).
  const float* uv = fixedUv ? fixedUv : &v->u;
  const int uvStride = fixedUv ? 0 : stride;
  if (SDL_RenderGeometryRaw(renderer_, texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color), stride,
                            uv, uvStride, static_cast<int>(b.vertices.size()), indices, count,
                            static_cast<int>(sizeof(int))) != 0)
    Log::ErrorOnce("render.geometry", std::string("Renderer: SDL_RenderGeometry failed: ") + SDL_GetError());
}

void SdlRenderDevice::Upload(Entry& e, const Texture& texture) {
  const int pitch = texture.width() * 4;
  Texture::Region changed;
  if (e.revision == 0 || !texture.ChangedSince(e.revision, changed)) {
    SDL_UpdateTexture(e.sdl, nullptr, texture.pixels().data(), pitch);
    return;
  }
  if (changed.width == 0) return;
  const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
  const Color32* first = texture.pixels().data() + static_cast<size_t>(changed.y) * texture.width() + changed.x;
  SDL_UpdateTexture(e.sdl, &rect, first, pitch);
}

float SdlRenderDevice::TriangleWork(const DrawBatch& b, int first) {
  const int n = static_cast<int>(b.vertices.size());
  const int i0 = b.indices[first], i1 = b.indices[first + 1], i2 = b.indices[first + 2];
  if (std::min({i0, i1, i2}) < 0 || std::max({i0, i1, i2}) >= n) return kTriangleWorkPixels;  // SDL refuses it
  const DrawVertex &p = b.vertices[i0], &q = b.vertices[i1], &r = b.vertices[i2];
  const float area = 0.5f * std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
  return std::isfinite(area) ? area + kTriangleWorkPixels : kTriangleWorkPixels;
}

void SdlRenderDevice::StartQueued() {
  SDL_RenderFlush(renderer_);  // SDL's queue becomes GL calls: the context is current after it
  reinterpret_cast<void(APIENTRY*)()>(glFlush_)();
  queuedWork_ = 0;
}

bool SdlRenderDevice::ReadPixels(std::vector<Color32>& out, int& w, int& h) {
  int tw = 0, th = 0;
  if (SDL_Texture* t = SDL_GetRenderTarget(renderer_)) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  else SDL_GetRendererOutputSize(renderer_, &tw, &th);
  if (tw <= 0 || th <= 0) return false;
  out.resize(static_cast<size_t>(tw) * th);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), tw * 4) != 0) {
    Log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
    return false;
  }
  w = tw;
  h = th;
  return true;
}

void SdlRenderDevice::Present() {
  SDL_RenderPresent(renderer_);
  queuedWork_ = 0;
}

void SdlRenderDevice::ReleaseUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!Object::Resolve(it->second.slot, it->second.generation)) {
      SDL_DestroyTexture(it->second.sdl);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine

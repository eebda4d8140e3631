#pragma once
// SdlRenderDevice: draws through an SDL_Renderer with SDL_RenderGeometryRaw (OpenGL under X11).
// Keeps one SDL texture per engine texture, by the texture's instance id, and frees it once the
// texture is gone. On OpenGL it starts the GPU every three quarters of a screen of work instead
// of only when presenting, so the GPU's drawing overlaps the setting up of what follows, and
// hands it only the triangles that can colour a pixel of the target.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;
enum class BlendMode;
struct DrawBatch;
struct DrawVertex;

class SdlRenderDevice : public RenderDevice {
 public:
  /// SDL's renderer for the window with SDL_RENDERER_* `flags`; null (no log) when SDL has none.
  static std::unique_ptr<SdlRenderDevice> Create(SDL_Window* window, uint32_t flags);
  /// Sets the OpenGL attributes the device wants of a window: call it before creating one.
  static void PrepareWindowAttributes();
  ~SdlRenderDevice() override;

  int width() const override;
  int height() const override;
  bool software() const override { return software_; }
  const std::string& driverName() const override { return driver_; }
  std::string glRenderer() const override { return glRenderer_; }
  void SetTarget(const RenderTexture* target) override;
  void Clear(const Color& color) override;
  void Submit(const DrawList& list) override;
  bool ReadPixels(std::vector<Color32>& out, int& width, int& height) override;
  void Present() override;
  void ReleaseUnusedTextures() override;
  int textureCount() const override { return static_cast<int>(textures_.size()); }

  /// Whether a triangle of these window-pixel corners leaves every pixel of a width x height
  /// target uncoloured under OpenGL's rule (a pixel is drawn when its centre is inside): off
  /// the target, or a sliver between pixel centres. Software OpenGL spends as much on such a
  /// triangle as on a small visible one; the glow's small view and the refraction target are
  /// full of them.
  static bool CoversNoSample(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, int width, int height);

 private:
  explicit SdlRenderDevice(SDL_Renderer* renderer);

  struct Entry {
    SDL_Texture* sdl = nullptr;
    uint32_t slot = 0, generation = 0;
    uint64_t revision = 0;
    int width = 0, height = 0;
    int scaleMode = -1, blendMode = -1;  // as last set on the SDL texture (-1: not yet)
  };
  /// The device's copy of `texture`, made or updated first; null (logged) when SDL refuses it.
  Entry* Bind(const Texture& texture);
  /// Brings the SDL texture up to `texture`: the blocks written since the entry's revision when
  /// the texture can tell them, else every pixel.
  static void Upload(Entry& e, const Texture& texture);
  /// Queues the `count` indices at `indices` (into b's vertices), every vertex at `fixedUv`
  /// when it is set.
  void Draw(const DrawBatch& b, SDL_Texture* texture, const float* fixedUv, const int* indices, int count);
  /// Sets `mode` on SDL's draw state, or on the texture of `e` when it is set.
  void SetBlend(Entry* e, BlendMode mode);
  /// Queues the triangles of `b` that can colour a pixel, starting the GPU every `budget` pixels
  /// of work; large runs of opaque plain colour in a blended batch draw without blending.
  void HandOver(const DrawBatch& b, Entry* e, const float* fixedUv, int count, float budget);
  /// The end (an index into b.indices) of the run of triangles of opaque vertex colours that
  /// starts at `first`, or of the triangle there when it is not opaque; `opaque` tells whether
  /// the run is large enough to draw without blending.
  static int OpaqueRunEnd(const DrawBatch& b, int first, int count, bool& opaque);
  /// Whether the triangle at b.indices[first] may colour a pixel of the target (see
  /// CoversNoSample; a triangle with a bad index is kept for SDL to refuse).
  bool MayCoverSample(const DrawBatch& b, int first) const;
  /// Pixels of work a triangle gives the GPU (its area and its setup).
  static float TriangleWork(const DrawBatch& b, int first);
  /// Hands SDL's queue to OpenGL and starts the GPU on it (see Submit).
  void StartQueued();
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::string driver_;
  std::string glRenderer_;
  std::unordered_map<uint64_t, Entry> textures_;  // by texture instance id (never reused)
  void* glFlush_ = nullptr;    // set on OpenGL renderers: Submit then starts the GPU as it goes
  int targetWidth_ = 0, targetHeight_ = 0;  // of the current target
  int64_t targetPixels_ = 0;
  int64_t screenPixels_ = 0;  // of the screen, as last seen with no target set
  bool cullTriangles_ = true;  // SDL draws on the target's pixels one to one
  std::vector<int> shown_;     // the indices of a batch handed over
  float queuedWork_ = 0;       // pixels of work queued since the GPU last started
};

}  // namespace engine

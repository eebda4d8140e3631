#pragma once
// Renderer: draws a frame. RenderFrame, called by the frame loop's render step:
//   1. every enabled camera with a target texture draws into it (in increasing depth);
//   2. Camera::main() draws every renderer of every loaded, non-dormant scene, sorted by
//      sortingOrder, then depth (farther first), then hierarchy order; objects on layers outside
//      the camera's cullingMask and renderers wholly outside the view are skipped;
//   3. the main camera's PostEffects run, each drawing the previous image into the next, the
//      last one onto the screen (an effect may draw steps into scratch images first); when
//      every one of them only draws over the image, the camera draws straight to the screen
//      and they draw over it (see PostEffect);
//   4. the overlays (the UI canvas) draw on top, in the order they were added.
// Then the app reads pixels (screenshots) or presents. Draw lists are reused every frame, so a
// steady frame allocates nothing in the draw path.
//
// Bad content never stops a frame: a mesh whose triangles index past its vertices, or a
// material naming an unknown shader, is reported once (naming it) and skipped or drawn with
// "Default".

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShaderRegistry.h"

struct SDL_Window;

namespace engine {

class Camera;
class Component;
class Material;
class PostEffect;
struct PostEffectTarget;
class RenderDevice;
class RendererComponent;
class RenderTexture;
class ImageAtlas;
class ShapeAtlas;
class Texture;

/// What the last frame drew.
struct RenderStats {
  int renderers = 0;  // world renderers drawn
  int batches = 0;    // draw calls handed to SDL
  int triangles = 0;
};

class Renderer {
 public:
  /// Draws into the window (accelerated, or software when that fails); null when the window
  /// has no renderer (logged).
  static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync = true);
  /// Whether an OpenGL implementation's GL_RENDERER names one that draws on the CPU (Mesa's
  /// llvmpipe, softpipe and swrast, Microsoft's GDI renderer, SwiftShader).
  static bool IsSoftwareGl(std::string_view glRenderer);
  /// The start-up line's words for a device: "opengl (accelerated: NVIDIA ...)", "opengl
  /// (software OpenGL: llvmpipe ...)", "software (software)".
  static std::string DescribeDevice(const std::string& driver, bool software, const std::string& glRenderer);
  /// Sets what the renderer wants of a window (no depth or stencil buffer): call it before
  /// creating the window CreateForWindow will draw into.
  static void PrepareWindowAttributes();
  /// Draws into an image of its own with SDL's software renderer; no display needed.
  static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
  /// Draws with a device made by the caller (tests compare devices); null without one.
  static std::unique_ptr<Renderer> Create(std::unique_ptr<RenderDevice> device);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  int width() const;
  int height() const;
  bool software() const;
  const std::string& driverName() const;

  /// The shaders materials can name; the game registers its own here.
  ShaderRegistry& shaders() { return shaders_; }
  const ShaderRegistry& shaders() const { return shaders_; }
  /// What draws when a renderer has no material: "Default", white.
  const Material& defaultMaterial() const { return *defaultMaterial_; }

  using Overlay = std::function<void(DrawList& list, int width, int height)>;
  /// Adds a drawer called after the world and the full-screen passes; returns its id.
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);

  void RenderFrame();
  /// What a frame that is not drawn still does (headless runs draw only the frames asked for):
  /// every camera that would draw learns the size of its target, as drawing tells it, since
  /// the game reads the main camera's aspect and pixel size.
  void SkipFrame();
  /// The screen's pixels as drawn (call before Present), row by row from the top-left.
  bool ReadPixels(std::vector<Color32>& out, int& width, int& height);
  std::shared_ptr<Texture> ReadPixels();
  /// A render texture's pixels as a new texture (null when it cannot be read).
  std::shared_ptr<Texture> ReadPixels(const RenderTexture& texture);
  /// Reads the screen and writes a PNG; false (logged, naming the file) when it fails.
  bool SaveScreenshot(const std::string& path);
  void Present();

  /// Draws vector shapes as quads from a ShapeAtlas (the default on accelerated devices, where
  /// triangles cost far more than pixels) or as their triangles (the default in software).
  void UseShapeAtlas(bool use);
  bool usesShapeAtlas() const { return atlas_ != nullptr; }
  /// The atlas, for overlays that draw vector shapes too; null when shapes draw as triangles.
  ShapeAtlas* shapeAtlas() const { return atlas_.get(); }
  /// Draws the canvas's cached texts and small filtered sprites from one ImageAtlas (the default
  /// on accelerated devices, where every texture switch costs a draw call) or each from its own
  /// texture.
  void UseImageAtlas(bool use);
  /// The atlas for overlays' images; null when each draws from its own texture.
  ImageAtlas* imageAtlas() const { return images_.get(); }

  /// Offers post effects scratch images to draw in steps (the default on accelerated devices;
  /// off in software, which fills every pixel of every step on the main thread, so a pass there
  /// draws in one step: the glow then copies the image as it is).
  void UsePassImages(bool use) { passImages_ = use; }
  bool usesPassImages() const { return passImages_; }

  const RenderStats& stats() const { return stats_; }
  RenderDevice& device() { return *device_; }

  /// Appends the world as `camera` sees it to `list` (what RenderFrame draws for a camera);
  /// the camera's target size must be set.
  void BuildWorld(const Camera& camera, DrawList& list);

 private:
  explicit Renderer(std::unique_ptr<RenderDevice> device);
  void RenderCamera(Camera& camera, const RenderTexture* target, int width, int height);
  void RunPostEffects(Camera& camera, const std::vector<PostEffect*>& effects, int width, int height);
  void DrawOverCamera(Camera& camera, const std::vector<PostEffect*>& effects, int width, int height);
  /// A post effect's target drawing into `list` at `width` x `height`, without scratch images.
  PostEffectTarget TargetOver(DrawList& list, int width, int height) const;
  /// The camera's view of this frame (list_) drawn again into `image`, scaled to its size.
  void DrawViewInto(const Camera& camera, RenderTexture& image);
  void CollectRenderers(const Camera& camera);
  RendererComponent* AsRenderer(Component* component);
  void DrawRenderer(RendererComponent& r, const Affine2D& worldToPixels, const Rect& view, DrawList& list);
  RenderTexture& FrameImage(int index, int width, int height);
  /// A post effect's scratch image, and drawing into one at once.
  std::shared_ptr<RenderTexture> ScratchImage(int index, int width, int height);
  void DrawInto(const Texture& source, const Material* material, RenderTexture& image);
  void Submit(const DrawList& list);

  struct Item {
    int order;
    float z;
    int sequence;
    RendererComponent* renderer;
  };
  struct OverlayEntry {
    int id;
    Overlay draw;
  };
  struct RendererType {
    const std::type_info* type;
    bool renderer;
  };

  std::unique_ptr<RenderDevice> device_;
  ShaderRegistry shaders_;
  std::unique_ptr<Material> defaultMaterial_;
  std::vector<OverlayEntry> overlays_;
  int nextOverlayId_ = 1;
  DrawList list_;
  std::vector<Item> items_;
  std::vector<PostEffect*> effects_;
  std::vector<Camera*> cameras_;
  std::vector<RendererType> rendererTypes_;  // which component types are renderers
  std::unique_ptr<RenderTexture> frameImages_[2];
  std::vector<std::shared_ptr<RenderTexture>> scratch_;
  DrawList scratchList_;
  DrawList overList_;  // what post effects draw over the camera's view
  std::unique_ptr<ShapeAtlas> atlas_;
  std::unique_ptr<ImageAtlas> images_;
  RenderStats stats_;
  bool passImages_ = true;
};

}  // namespace engine

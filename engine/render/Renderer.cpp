/*
 * Turns each camera's view of the scenes into a draw list in pixel coordinates and submits it to a
 * RenderDevice. RenderFrame draws the texture cameras first, then takes one of three paths for the
 * main camera, depending on its post effects, and ends with the overlays. The camera paths meet in
 * BuildWorld, which collects and sorts the renderers and passes each to DrawRenderer; it needs the
 * camera's target size set beforehand. The draw lists are members shared by the passes, so one has
 * to be submitted before the next pass clears it. The device keeps a current target that clearing,
 * submitting and reading act on, so each pass sets its own first.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/ShapeAtlas.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Transforms the four corners of the bounds and compares the upright box around them with the
// view. For a turned object that box is larger than the object, so one just outside may still be
// drawn, but one that is visible is not dropped. Touching an edge counts as overlapping.
bool Overlaps(const Rect& view, const Affine2D& m, const Bounds& b) {
  const Vector3 lo = b.min(), hi = b.max();
  const Vector2 corners[4] = {m.MultiplyPoint(Vector2(lo.x, lo.y)), m.MultiplyPoint(Vector2(hi.x, lo.y)),
                              m.MultiplyPoint(Vector2(hi.x, hi.y)), m.MultiplyPoint(Vector2(lo.x, hi.y))};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return x1 >= view.xMin() && x0 <= view.xMax() && y1 >= view.yMin() && y0 <= view.yMax();
}

// The object's axes lie along the target's, turned by quarter turns at most, and scaled alike
// (to a tenth of a percent); `pixelsPerUnit` is the mean scale.
bool SquareToTarget(const Affine2D& m, float pixelsPerUnit) {
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!(pixelsPerUnit > 0.0f)) return false;
  const float straight = 1e-3f * pixelsPerUnit;
  const auto alike = [&](float x, float y) { return std::fabs(std::fabs(x) - std::fabs(y)) <= straight; };
  // No turn or a half turn: the off-diagonal terms vanish. Signs are ignored, so mirrored axes
  // pass too: at 100 pixels per unit the tolerance is 0.1, and a = 100 with d = -100.05 is
  // accepted.
  if (std::fabs(m.b) <= straight && std::fabs(m.c) <= straight) return alike(m.a, m.d);
  // A quarter turn either way moves the scale into b and c.
  if (std::fabs(m.a) <= straight && std::fabs(m.d) <= straight) return alike(m.b, m.c);
  return false;
}
}  // namespace

// The device must not be null, since it is asked at once whether it is software; the static
// creators check that first. The answer picks the defaults, which the Use functions can change
// later.
Renderer::Renderer(std::unique_ptr<RenderDevice> device)
    : device_(std::move(device)), defaultMaterial_(std::make_unique<Material>("Default", "Default")) {
  UseShapeAtlas(!device_->software());
  UseImageAtlas(!device_->software());
  UsePassImages(!device_->software());
}

// Asking again for an atlas that exists keeps it and its contents. Turning it off destroys it, so
// a pointer taken from shapeAtlas() must not be kept across this call.
void Renderer::UseShapeAtlas(bool use) {
  if (use && !atlas_) atlas_ = std::make_unique<ShapeAtlas>();
  if (!use) atlas_.reset();
}

void Renderer::UseImageAtlas(bool use) {
  if (use && !images_) images_ = std::make_unique<ImageAtlas>();
  if (!use) images_.reset();
}

// Defined here because the header only forward-declares the atlases, the device and other owned
// types, and unique_ptr needs the complete types to delete them.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync) {
  auto device = RenderDevice::ForWindow(window, vsync);
  if (!device) return nullptr;
  Log::Info("Renderer: " + DescribeDevice(device->driverName(), device->software(), device->glRenderer()));
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<Renderer>(new Renderer(std::move(device)));
}

bool Renderer::IsSoftwareGl(std::string_view glRenderer) {
  std::string name(glRenderer);
  // Lower case on both sides makes the search below ignore case; it looks for substrings because
  // drivers add versions and other details around the name.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic", "swiftshader"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

// The device's own software flag decides first. Only an accelerated device that reports an OpenGL
// renderer name is looked at further, since OpenGL itself may be running on the CPU.
std::string Renderer::DescribeDevice(const std::string& driver, bool software, const std::string& glRenderer) {
  if (software) return driver + " (software)";
  if (glRenderer.empty()) return driver + " (accelerated)";
  return driver + (IsSoftwareGl(glRenderer) ? " (software OpenGL: " : " (accelerated: ") + glRenderer + ")";
}

void Renderer::PrepareWindowAttributes() { SdlRenderDevice::PrepareWindowAttributes(); }

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
  auto device = RenderDevice::Headless(width, height);
  if (!device) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(device)));
}

std::unique_ptr<Renderer> Renderer::Create(std::unique_ptr<RenderDevice> device) {
  if (!device) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(device)));
}

int Renderer::width() const { return device_->width(); }
int Renderer::height() const { return device_->height(); }
bool Renderer::software() const { return device_->software(); }
const std::string& Renderer::driverName() const { return device_->driverName(); }

// Ids count up from 1 and are not reused after a removal, so a stale id given to RemoveOverlay
// matches nothing and removes nothing.
int Renderer::AddOverlay(Overlay overlay) {
  overlays_.push_back({nextOverlayId_, std::move(overlay)});
  return nextOverlayId_++;
}

void Renderer::RemoveOverlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const OverlayEntry& o) { return o.id == id; }),
                  overlays_.end());
}

// Every list goes to the device through here, so the batch and triangle counts include scratch
// images and effect passes, not just the world.
void Renderer::Submit(const DrawList& list) {
  device_->Submit(list);
  stats_.batches += static_cast<int>(list.batches().size());
  stats_.triangles += list.triangleCount();
}

void Renderer::RenderFrame() {
  stats_ = {};
  device_->ReleaseUnusedTextures();
  const int w = device_->width(), h = device_->height();

  // Cameras that draw into textures go first, so the main view can sample what they drew.
  cameras_.clear();
  for (Camera* c : Camera::allCameras())
    if (c->targetTexture && c->isActiveAndEnabled()) cameras_.push_back(c);
  // The stable sort keeps cameras of equal depth in the order allCameras lists them: depths 2, 0,
  // 0 draw as 0, 0, 2 with the two zeros unswapped.
  if (cameras_.size() > 1)
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cameras_) RenderCamera(*c, c->targetTexture.get(), c->targetTexture->width(), c->targetTexture->height());

  Camera* main = Camera::main();
  // A main camera with a target texture was handled by the loop above, so it does not draw the
  // screen as well.
  if (main && !main->targetTexture) {
    effects_.clear();
    // Effects run in the order their components sit on the camera's object; disabled ones are left
    // out.
    for (const auto& comp : main->gameObject()->components())
      if (auto* e = dynamic_cast<PostEffect*>(comp.get()); e && e->enabled()) effects_.push_back(e);
    // std::all_of is true for an empty list, so the branches below must test for no effects first.
    const bool allOver = std::all_of(effects_.begin(), effects_.end(), [](const PostEffect* e) { return e->drawsOver(); });
    if (effects_.empty()) RenderCamera(*main, nullptr, w, h);
    else if (allOver) DrawOverCamera(*main, effects_, w, h);
    else RunPostEffects(*main, effects_, w, h);
  } else {
    device_->SetTarget(nullptr);
    device_->Clear(Color::black());
    if (!main) Log::WarningOnce("render.nocamera", "Renderer: no camera draws the screen; only overlays are drawn");
  }

  // The world's list has been submitted by now, so list_ is free to be reused. All overlays append
  // to it and go to the device in one submit.
  device_->SetTarget(nullptr);
  list_.Clear();
  if (images_) images_->BeginFrame();
  for (size_t i = 0; i < overlays_.size(); ++i)
    if (overlays_[i].draw) overlays_[i].draw(list_, w, h);
  Submit(list_);
}

void Renderer::SkipFrame() {
  // These tests mirror the ones in RenderFrame. Change them together, or the game sees different
  // camera sizes on drawn and skipped frames.
  for (Camera* c : Camera::allCameras())
    if (c->targetTexture && c->isActiveAndEnabled()) c->SetTargetSize(c->targetTexture->width(), c->targetTexture->height());
  if (Camera* main = Camera::main(); main && !main->targetTexture) main->SetTargetSize(device_->width(), device_->height());
}

void Renderer::RenderCamera(Camera& camera, const RenderTexture* target, int width, int height) {
  // Comes first because BuildWorld takes the pixel matrix and the view rectangle from the camera's
  // target size.
  camera.SetTargetSize(width, height);
  device_->SetTarget(target);
  list_.Clear();
  if (atlas_) atlas_->BeginFrame();
  // Built before any clearing, since CoversTarget has to look at the finished list. Submitting has
  // to wait until after the clear, which would otherwise wipe the view.
  BuildWorld(camera, list_);
  // A backdrop that fills the target leaves nothing of the clear to see (clearing costs a pass
  // over every pixel).
  if (camera.clearFlags == CameraClearFlags::SolidColor && !list_.CoversTarget(width, height))
    device_->Clear(camera.backgroundColor);
  Submit(list_);
}

void Renderer::DrawOverCamera(Camera& camera, const std::vector<PostEffect*>& effects, int width, int height) {
  camera.SetTargetSize(width, height);
  list_.Clear();
  if (atlas_) atlas_->BeginFrame();
  BuildWorld(camera, list_);
  // The effects' small steps go first, each into its scratch image, so the screen is set once
  // and takes the view and what the effects draw over it in one go.
  overList_.Clear();
  PostEffectTarget target = TargetOver(overList_, width, height);
  // Effects can look at the view, and shrinkInto draws it again, so list_ must stay untouched
  // until all of them have run.
  target.view = &list_;
  // Without pass images these callbacks stay unset, which tells an effect to manage in a single
  // step.
  if (passImages_) {
    target.temporary = [this](int index, int w, int h) { return ScratchImage(index, w, h); };
    // Draws at once through scratchList_, so neither the view in list_ nor what the effects gather
    // in overList_ is disturbed. The device's target is left on the image, which is fine here
    // because the screen is set after the loop.
    target.blitInto = [this](const Texture& from, const Material* material, RenderTexture& image) {
      DrawInto(from, material, image);
    };
    target.shrinkInto = [this, &camera](RenderTexture& image) { DrawViewInto(camera, image); };
  }
  for (PostEffect* e : effects) e->OnRenderOver(target);
  // The effects' steps may have left the device on a scratch image, so the screen is set only now,
  // before the clear and both submits.
  device_->SetTarget(nullptr);
  const bool clears = camera.clearFlags == CameraClearFlags::SolidColor;
  if (clears && !list_.CoversTarget(width, height)) device_->Clear(camera.backgroundColor);
  Submit(list_);
  Submit(overList_);
}

void Renderer::DrawViewInto(const Camera& camera, RenderTexture& image) {
  device_->SetTarget(&image);
  scratchList_.Clear();
  // Scales pixel positions from the view to the image: a view 1920 wide drawn into an image 480
  // wide gives sx = 0.25. The lower bound of 1 guards against dividing by zero.
  const float sx = static_cast<float>(image.width()) / static_cast<float>(std::max(camera.pixelWidth(), 1));
  const float sy = static_cast<float>(image.height()) / static_cast<float>(std::max(camera.pixelHeight(), 1));
  scratchList_.AppendScaled(list_, sx, sy);
  // A scratch image still holds what was last drawn in it, so unless the view covers it, it is
  // cleared even when the camera itself clears nothing; it then becomes transparent.
  if (!scratchList_.CoversTarget(image.width(), image.height()))
    device_->Clear(camera.clearFlags == CameraClearFlags::SolidColor ? camera.backgroundColor : Color::clear());
  Submit(scratchList_);
}

// Two frame images take turns as source and destination. The world goes into image 0; with three
// effects the path is then 0 to 1, 1 to 0, and 0 to the screen. Must have at least one effect, or
// the view would never leave image 0.
void Renderer::RunPostEffects(Camera& camera, const std::vector<PostEffect*>& effects, int width, int height) {
  RenderCamera(camera, &FrameImage(0, width, height), width, height);
  int source = 0;
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // FrameImage creates or resizes the destination here, so the lookup in frameImages_ two lines
    // below finds it ready.
    device_->SetTarget(last ? nullptr : &FrameImage(1 - source, width, height));
    list_.Clear();
    const RenderTexture* destination = last ? nullptr : frameImages_[1 - source].get();
    PostEffectTarget target = TargetOver(list_, width, height);
    if (passImages_) {
      target.temporary = [this](int index, int w, int h) { return ScratchImage(index, w, h); };
      // Drawing a step moves the device's target to the scratch image. It is put back right away,
      // because the effect's own list is cleared for and submitted to the destination after
      // OnRenderImage returns.
      target.blitInto = [this, destination](const Texture& from, const Material* material, RenderTexture& image) {
        DrawInto(from, material, image);
        device_->SetTarget(destination);
      };
    }
    effects[i]->OnRenderImage(*frameImages_[source], target);
    // The destination may hold an older pass or frame, which would show through wherever the
    // effect did not draw.
    if (!list_.CoversTarget(width, height)) device_->Clear(Color::black());
    Submit(list_);
    source = 1 - source;
  }
}

// Each index is a slot that keeps its image between frames. Asking for index 3 first makes four
// slots, with 0 to 2 empty until needed. Another size replaces the slot's image, while the shared
// pointer keeps the old one alive for whoever still holds it; a steady frame should therefore ask
// for the same size at the same index.
std::shared_ptr<RenderTexture> Renderer::ScratchImage(int index, int width, int height) {
  if (index < 0) index = 0;
  if (scratch_.size() <= static_cast<size_t>(index)) scratch_.resize(static_cast<size_t>(index) + 1);
  auto& image = scratch_[static_cast<size_t>(index)];
  if (!image || image->width() != width || image->height() != height)
    image = std::make_shared<RenderTexture>(width, height, "PassImage" + std::to_string(index));
  return image;
}

// Leaves the view and the callbacks for scratch images unset; the callers add those they offer.
PostEffectTarget Renderer::TargetOver(DrawList& list, int width, int height) const {
  PostEffectTarget target;
  target.list = &list;
  target.shaders = &shaders_;
  target.defaultMaterial = defaultMaterial_.get();
  target.width = width;
  target.height = height;
  return target;
}

// Clears, fills and submits scratchList_ in one go, so it is free again on return. The device's
// target stays on the image, and the caller has to set the next one.
void Renderer::DrawInto(const Texture& source, const Material* material, RenderTexture& image) {
  device_->SetTarget(&image);
  scratchList_.Clear();
  const PostEffectTarget inner = TargetOver(scratchList_, image.width(), image.height());
  inner.Blit(source, material);
  if (!scratchList_.CoversTarget(image.width(), image.height())) device_->Clear(Color::clear());
  Submit(scratchList_);
}

// The reference holds until the same index is asked for at another size, which replaces the image.
// Only indexes 0 and 1 exist.
RenderTexture& Renderer::FrameImage(int index, int width, int height) {
  auto& image = frameImages_[index];
  if (!image || image->width() != width || image->height() != height) {
    image = std::make_unique<RenderTexture>(width, height, index == 0 ? "FrameImageA" : "FrameImageB");
    // Passes mostly copy the image texel for pixel, where nearest sampling is exact and the
    // software device copies rows without filtering; accelerated devices filter it for passes
    // that shrink it (a glow's small copy), at no cost to the copies.
    image->filterMode = device_->software() ? FilterMode::Point : FilterMode::Bilinear;
  }
  return *image;
}

void Renderer::CollectRenderers(const Camera& camera) {
  items_.clear();
  int sequence = 0;
  // A lambda cannot name itself while its type is being deduced, so it receives itself as a
  // parameter to recurse.
  auto visit = [&](auto&& self, const GameObject* g) -> void {
    // An inactive object hides everything below it, so its children are not visited.
    if (!g->activeInHierarchy()) return;
    // Layer 5 is drawn when bit 5 of the mask is set; the & 31 keeps the shift in range. A masked
    // layer skips only this object's own components: the children have layers of their own and are
    // still visited.
    if ((camera.cullingMask >> (g->layer & 31)) & 1) {
      for (const auto& comp : g->components()) {
        RendererComponent* r = AsRenderer(comp.get());
        if (r && r->enabled()) items_.push_back({r->sortingOrder, g->transform()->position().z, sequence++, r});
      }
    }
    for (const auto& child : g->children()) self(self, child.get());
  };
  for (const auto& scene : Engine::Get().scenes().scenes()) {
    if (!scene->isLoaded() || scene->dormant()) continue;
    for (const auto& root : scene->roots()) visit(visit, root.get());
  }
  // One sort per frame; the sequence number keeps hierarchy order among equals. Scenes mostly
  // list their renderers in drawing order already, which a pass over them finds out.
  auto before = [](const Item& a, const Item& b) {
    // With equal order, z = 5 draws before z = 2, so the nearer one lands on top; a higher order
    // draws later whatever its z.
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  };
  // std::sort may reorder equal items, but no two share a sequence number, so the result is the
  // same every time.
  if (!std::is_sorted(items_.begin(), items_.end(), before)) std::sort(items_.begin(), items_.end(), before);
}

RendererComponent* Renderer::AsRenderer(Component* component) {
  // A dynamic_cast per component and frame costs more than the rest of collecting; the answer
  // only depends on the component's type.
  if (!component) return nullptr;
  // Dereferencing a polymorphic object makes typeid give its actual class, not Component. The
  // cache compares addresses; if a type had two type_info objects, it would just get two entries
  // with the same answer.
  const std::type_info* type = &typeid(*component);
  for (const RendererType& known : rendererTypes_)
    if (known.type == type) return known.renderer ? static_cast<RendererComponent*>(component) : nullptr;
  auto* r = dynamic_cast<RendererComponent*>(component);
  // The answer no is stored as well, so other components also pay for the dynamic_cast only once
  // per type.
  rendererTypes_.push_back({type, r != nullptr});
  return r;
}

void Renderer::BuildWorld(const Camera& camera, DrawList& list) {
  CollectRenderers(camera);
  const Affine2D worldToPixels = camera.WorldToPixelMatrix();
  const Rect view(0, 0, static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()));
  for (const Item& item : items_) DrawRenderer(*item.renderer, worldToPixels, view, list);
}

void Renderer::DrawRenderer(RendererComponent& r, const Affine2D& worldToPixels, const Rect& view, DrawList& list) {
  // Matrices apply from right to left: object to world, then world to pixels.
  const Affine2D objectToPixels = worldToPixels * r.transform()->localToWorldMatrix();
  RenderGeometry g;
  // The longer axis: a shape squashed along one axis (an eye's blink) keeps its detail, so its
  // mesh is not built again on every frame of the squash.
  g.pixelsPerUnit = std::max(std::hypot(objectToPixels.a, objectToPixels.b), std::hypot(objectToPixels.c, objectToPixels.d));
  g.squareToTarget = SquareToTarget(objectToPixels, g.pixelsPerUnit);
  g.atlas = atlas_.get();
  // GetGeometry sees the scale, squareness and atlas set above, so they must be filled in first;
  // it supplies the mesh, texture, tint and adjustments used below. False or no mesh means there
  // is nothing to draw.
  if (!r.GetGeometry(g) || !g.mesh) return;
  const Mesh& mesh = *g.mesh;
  if (mesh.vertexCount() == 0 || mesh.triangles().empty()) return;
  // Checked before the raw index and vertex pointers are handed on, since a shader would otherwise
  // read past the vertices. The key holds the mesh's instance id, so each bad mesh is logged once
  // rather than every frame.
  if (const std::string& error = mesh.TriangleError(); !error.empty()) {
    Log::ErrorOnce("render.mesh." + std::to_string(mesh.GetInstanceID()),
                   "Mesh '" + mesh.name + "' of '" + r.gameObject()->GetPath() + "': " + error + "; not drawn");
    return;
  }
  Affine2D toPixels = objectToPixels;
  // Multiplied on the right, so the extra scale acts in the object's own space before it is turned
  // and placed.
  if (g.localScale.x != 1.0f || g.localScale.y != 1.0f)
    toPixels = toPixels * Affine2D::TRS(Vector3::zero(), 0.0f, Vector3(g.localScale.x, g.localScale.y, 1.0f));
  // Moves the whole mesh so that pixelCorner lands on a whole pixel: a corner at 10.3 shifts it by
  // -0.3, one at 10.6 by +0.4. Only the translation changes, not size or angle.
  if (g.snapToPixels) {
    const Vector2 corner = toPixels.MultiplyPoint(g.pixelCorner);
    toPixels.tx += std::round(corner.x) - corner.x;
    toPixels.ty += std::round(corner.y) - corner.y;
  }
  // Tested after scaling and snapping, so the bounds are compared where the mesh will really be
  // drawn.
  if (!Overlaps(view, toPixels, mesh.bounds())) return;

  const Material* material = r.drawMaterial();
  ShaderInput in;
  in.material = material ? material : defaultMaterial_.get();
  in.toPixels = toPixels;
  // The input borrows the mesh's arrays without copying them, so the mesh must not change before
  // Draw below returns.
  in.positions = mesh.vertices().data();
  in.vertexCount = mesh.vertexCount();
  in.indices = mesh.triangles().data();
  in.indexCount = static_cast<int>(mesh.triangles().size());
  if (mesh.HasChannel(mesh.colors().size())) in.colors = mesh.colors().data();
  if (mesh.HasChannel(mesh.uv().size())) in.uv = mesh.uv().data();
  if (mesh.HasChannel(mesh.uv2().size())) in.uv2 = mesh.uv2().data();
  if (mesh.HasChannel(mesh.tangents().size())) in.tangents = mesh.tangents().data();
  in.tint = g.tint;
  in.mainTexture = g.texture;
  in.targetWidth = static_cast<int>(view.width);
  in.targetHeight = static_cast<int>(view.height);
  in.time = Time::time();
  shaders_.Draw(in, list);
  // Counts only what passed the culling; a renderer seen by two cameras counts twice.
  ++stats_.renderers;
}

bool Renderer::ReadPixels(std::vector<Color32>& out, int& width, int& height) {
  device_->SetTarget(nullptr);
  return device_->ReadPixels(out, width, height);
}

std::shared_ptr<Texture> Renderer::ReadPixels() {
  std::vector<Color32> pixels;
  int w = 0, h = 0;
  if (!ReadPixels(pixels, w, h)) return nullptr;
  auto tex = std::make_shared<Texture>(w, h, "Screen");
  tex->SetPixels(std::move(pixels));
  return tex;
}

std::shared_ptr<Texture> Renderer::ReadPixels(const RenderTexture& texture) {
  // The device reads its current target, so the texture is selected first. The screen is put back
  // before the result is checked, which covers the failing case too.
  device_->SetTarget(&texture);
  std::vector<Color32> pixels;
  int w = 0, h = 0;
  const bool ok = device_->ReadPixels(pixels, w, h);
  device_->SetTarget(nullptr);
  if (!ok) return nullptr;
  auto tex = std::make_shared<Texture>(w, h, texture.name);
  tex->SetPixels(std::move(pixels));
  return tex;
}

// Returns false both when the screen cannot be read and when SavePng fails; only the first case is
// logged here.
bool Renderer::SaveScreenshot(const std::string& path) {
  auto image = ReadPixels();
  if (!image) {
    Log::Error("Screenshot: cannot read the frame for '" + path + "'");
    return false;
  }
  // The frame buffer's alpha is whatever blending left there; a screenshot is opaque.
  std::vector<Color32> pixels = image->pixels();
  for (Color32& p : pixels) p.a = 255;
  image->SetPixels(std::move(pixels));
  return image->SavePng(path);
}

void Renderer::Present() { device_->Present(); }

}  // namespace engine

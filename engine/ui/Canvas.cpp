/*
 * Keeps a shared list of enabled canvases, fits each root canvas to the screen, and walks its
 * objects to append their graphics to a draw list. OnEnable adds to the list, RootCanvases filters
 * and sorts it on each call, and DrawAll draws the result from bottom to top. AttachTo makes
 * DrawAll a renderer overlay. Disabling a canvas does not remove its entry, so readers of the list
 * must check that a canvas is alive and enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct CanvasEntry {
  Ref<Canvas> canvas;
  uint64_t order;
};
// The enabled canvases, so drawing and ray casts do not search every scene each frame.
// Handles turn null when a canvas goes; Engine::Reset empties the list.
struct CanvasList {
  std::vector<CanvasEntry> entries;
  std::vector<Canvas*> roots;  // RootCanvases' answer, kept so a frame allocates nothing
  // The reset hook leaves this and hookRegistered alone, so order numbers keep rising across
  // resets and the hook is added only once.
  uint64_t nextOrder = 1;
  bool hookRegistered = false;
};
CanvasList& List() {
  static CanvasList list;
  return list;
}
}  // namespace

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so a canvas does not count itself.
  for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::EnsureRectTransform() {
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::Awake() {
  EnsureRectTransform();
  ApplyScreenSize(Screen::width(), Screen::height());
}

void Canvas::OnEnable() {
  CanvasList& list = List();
  if (!list.hookRegistered) {
    list.hookRegistered = true;
    Engine::Get().hooks.onReset.push_back([] {
      List().entries.clear();
      List().roots.clear();
    });
  }
  auto& e = list.entries;
  // Drops dead handles and this canvas's earlier entry, so enabling it again leaves one entry with
  // a fresh order, above canvases that share its sortingOrder.
  e.erase(std::remove_if(e.begin(), e.end(), [this](const CanvasEntry& c) { return !c.canvas || c.canvas == this; }),
          e.end());
  enableOrder_ = list.nextOrder++;
  e.push_back({Ref<Canvas>(this), enableOrder_});
}

void Canvas::Update() { ApplyScreenSize(Screen::width(), Screen::height()); }

void Canvas::ApplyScreenSize(int width, int height) {
  if (!isRootCanvas() || width <= 0 || height <= 0) return;
  EnsureRectTransform();
  CanvasScaler* scaler = GetComponent<CanvasScaler>();
  float scale = 1.0f;
  if (scaler && scaler->enabled())
    scale = scaler->ComputeScaleFactor(static_cast<float>(width), static_cast<float>(height));
  if (scale <= 0) scale = 1;
  // Update and Draw both come through here, so the transform is written only when the size or
  // scale differs from what was last applied. The applied size starts at -1, which lets the first
  // valid call through.
  if (width == appliedWidth_ && height == appliedHeight_ && scale == scaleFactor_) return;
  appliedWidth_ = width;
  appliedHeight_ = height;
  scaleFactor_ = scale;
  RectTransform* rt = rectTransform();
  // A plain object above the canvas (a folder in the scene) must not move or scale it.
  Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  // Dividing by the parent's scale cancels it: a factor of 2 under a parent scaled by 4 gives a
  // local scale of 0.5, which is 2 in the world. A parent scale of zero leaves the factor
  // undivided.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
  rt->SetEulerAngles({});
  rt->SetLocalScale({safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y), 1});
  rt->SetAnchorMin({});
  rt->SetAnchorMax({});
  rt->SetPivot({0.5f, 0.5f});
  // The size is in canvas units: 1920 pixels at scale 1.5 become 1280 units, which the local scale
  // brings back to 1920. With the pivot at the centre, placing it at half the screen puts the
  // bottom-left corner at the origin.
  rt->SetSizeDelta({width / scale, height / scale});
  rt->SetPosition({width * 0.5f, height * 0.5f, 0});
}

void Canvas::Draw(DrawList& list, int width, int height, const ShaderRegistry* shaders, const CanvasAtlases& atlases) {
  // The render target can differ in size from the screen that Update used, so the layout is
  // brought up to date before anything reads scaleFactor_.
  ApplyScreenSize(width, height);
  CanvasDrawContext context;
  context.list = &list;
  context.screenWidth = width;
  context.screenHeight = height;
  context.scaleFactor = scaleFactor_;
  context.shaders = shaders;
  context.atlas = atlases.shapes;
  context.images = atlases.images;
  context.time = Time::time();
  DrawTree(gameObject(), context, 1.0f);
}

// `alpha` is passed by value, so a group affects its own object and the subtree below but not its
// siblings. Under 0.5, a group of 0.4 gives 0.2, or 0.4 if it ignores its parents. Groups are read
// before the graphics, so their order among an object's components does not matter.
void Canvas::DrawTree(GameObject* object, const CanvasDrawContext& context, float alpha) {
  if (!object->activeInHierarchy()) return;
  for (const auto& c : object->components())
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->enabled())
      alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
  if (alpha > 0)
    for (const auto& c : object->components())
      if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled()) graphic->Draw(context, alpha);
  // Children are visited even at alpha 0, because a group below that ignores its parents can make
  // its subtree visible again.
  for (const auto& child : object->children()) DrawTree(child.get(), context, alpha);
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
  std::vector<Canvas*>& roots = List().roots;
  roots.clear();
  for (const CanvasEntry& e : List().entries)
    if (Canvas* c = e.canvas.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  // Enable orders are unique, so the order is total: a plain sort (no buffer) keeps ties as enabled.
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableOrder_ < b->enableOrder_;
  });
  return roots;
}

void Canvas::DrawAll(DrawList& list, int width, int height, const ShaderRegistry* shaders,
                     const CanvasAtlases& atlases) {
  for (Canvas* canvas : RootCanvases()) canvas->Draw(list, width, height, shaders, atlases);
}

int Canvas::AttachTo(Renderer& renderer) {
  // The overlay keeps this pointer, so the renderer must outlive it; shaders and atlases are
  // fetched anew at each draw.
  Renderer* r = &renderer;
  return renderer.AddOverlay(
      [r](DrawList& list, int width, int height) {
        DrawAll(list, width, height, &r->shaders(), {r->shapeAtlas(), r->imageAtlas()});
      });
}

}  // namespace engine

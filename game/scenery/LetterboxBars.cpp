/*
 * Projects two fixed world corners to screen pixels and stretches four UI images over what is left
 * of the window. LateUpdate drives it all: it creates missing bars, measures the rectangle,
 * recolours the bars, and lays them out again only if the rectangle or the window size has
 * changed. The remembered rectangle ties the steps together, because EnsureBars resets it whenever
 * it has to make a bar.
 */
#include "game/scenery/LetterboxBars.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Rect;
using engine::Vector2;

void LetterboxBars::Reflect(engine::TypeBuilder<LetterboxBars>& t) {
  t.Field("halfWidth", &LetterboxBars::halfWidth).Limits(0.01, 1000);
  t.Field("halfHeight", &LetterboxBars::halfHeight).Limits(0.01, 1000);
}

Rect LetterboxBars::DesignedRect() const {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return {0, 0, w, h};
  const engine::Vector3 low = camera->WorldToScreenPoint({-halfWidth, -halfHeight, 0});
  const engine::Vector3 high = camera->WorldToScreenPoint({halfWidth, halfHeight, 0});
  // Clamped to the window: a view larger than it (a 16:9 window shows 8.9 by 5.006) has no bar.
  const float x0 = std::clamp(low.x, 0.0f, w), y0 = std::clamp(low.y, 0.0f, h);
  const float x1 = std::clamp(high.x, 0.0f, w), y1 = std::clamp(high.y, 0.0f, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

void LetterboxBars::EnsureBars() {
  for (auto& bar : bars_) {
    if (bar) continue;
    // DesignedRect yields no negative values, so this rectangle equals no real view and LateUpdate
    // cannot return before placing the new bar.
    placedFor_ = {-1, -1, -1, -1};  // a new bar has no place yet
    engine::GameObject* object = engine::GameObject::Create("Bar", transform());
    object->AddComponent<engine::RectTransform>();
    auto* image = object->AddComponent<engine::Image>();
    image->raycastTarget = false;
    bar = engine::Ref<engine::Image>(image);
  }
}

// The corners are pixels from the bottom-left. In a window 1200 high, a bar from y = 0 to y = 150
// gets anchors 0 and 0.125. An empty window counts as not shown, which also keeps the divisions
// below away from zero.
void LetterboxBars::Place(engine::Image& bar, Vector2 low, Vector2 high) const {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // Bars thinner than a pixel are no bars (the rounding of a window's shape).
  const bool shown = w > 0 && h > 0 && high.x - low.x >= 1 && high.y - low.y >= 1;
  if (bar.gameObject()->activeSelf() != shown) bar.gameObject()->SetActive(shown);
  if (!shown) return;
  auto* rt = dynamic_cast<engine::RectTransform*>(bar.transform());
  // Anchored in fractions of the parent, which stretches over the canvas: no scale to know.
  rt->SetAnchorMin({low.x / w, low.y / h});
  rt->SetAnchorMax({high.x / w, high.y / h});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
}

void LetterboxBars::LateUpdate() {
  EnsureBars();
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const Rect view = DesignedRect();
  if (const engine::Camera* camera = engine::Camera::main())
    for (auto& bar : bars_) bar->color = camera->backgroundColor;
  const Vector2 window{w, h};
  if (view == placedFor_ && window == placedWindow_) return;
  placedFor_ = view;
  placedWindow_ = window;
  const float x1 = view.x + view.width, y1 = view.y + view.height;
  // The lower and upper bars take the full width and the side bars only the height between them,
  // so corners are not covered twice. Without a camera the view is the whole window and all four
  // bars come out empty.
  Place(*bars_[0], {0, 0}, {w, view.y});
  Place(*bars_[1], {0, y1}, {w, h});
  Place(*bars_[2], {0, view.y}, {view.x, y1});
  Place(*bars_[3], {x1, view.y}, {w, y1});
}

}  // namespace game

#include "game/core/RingTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/effectors/Effector.h"
#include "game/effectors/RotationHandle.h"
#include "game/menus/Menu.h"

namespace game {

bool RingTutorial::turned_ = false;

namespace {

engine::GameObject* Hint(int index) {
  if (!Menu::main || index < 0 || index >= static_cast<int>(Menu::main->instructions.size())) return nullptr;
  return Menu::main->instructions[static_cast<size_t>(index)].get();
}

void Show(int index, bool visible) {
  if (engine::GameObject* hint = Hint(index)) hint->SetActive(visible);
}

// Puts a child of the hint at `y` canvas units from the hint's origin, turned by `angle`.
void PlaceChild(engine::GameObject& hint, const char* name, float y, float angle) {
  engine::GameObject* child = hint.FindChild(name);
  auto* rt = child ? dynamic_cast<engine::RectTransform*>(child->transform()) : nullptr;
  if (!rt) return;
  rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
  const engine::Vector3 e = rt->localEulerAngles();
  rt->SetLocalEulerAngles({e.x, e.y, angle});
}

// The game screen on the window, pixels: the level's view, without the bars a window of another
// shape adds above and below or at the sides. The whole window where there is no game screen.
engine::Rect GameScreenRect() {
  const auto* rt = Menu::main && Menu::main->scr_Game ? dynamic_cast<const engine::RectTransform*>(Menu::main->scr_Game->transform())
                                                      : nullptr;
  if (!rt) return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  const auto c = rt->GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Centres the bubble over the arrow, then shifts it only as far as the game screen's sides ask.
void KeepInside(engine::RectTransform& bubble, float unit, const engine::Rect& screen) {
  const float y = bubble.anchoredPosition().y;
  bubble.SetAnchoredPosition({0, y});
  if (unit <= 1e-6f) return;
  const auto corners = bubble.GetWorldCorners();
  const float margin = RingTutorial::kWindowMargin * unit;
  const float left = screen.x + margin, right = screen.xMax() - margin;
  const float shift = std::max(0.0f, left - corners[0].x) - std::max(0.0f, corners[2].x - right);
  bubble.SetAnchoredPosition({shift / unit, y});
}

}  // namespace

bool RingTutorial::Active() {
  const Level* level = Level::current.get();
  return level && (level->id == 2 || level->id == 3) && Globals::levelProgress < level->id;
}

void RingTutorial::AtLoad() { turned_ = false; }

void RingTutorial::OnTake() {
  if (!Active()) return;
  Show(1, false);
  Show(3, false);
  Show(kRingHint, false);
}

void RingTutorial::OnDrop(const Effector& effector, bool refused) {
  if (!Active()) return;
  if (refused) {
    Show(1, true);
    return;
  }
  if (turned_) {
    ShowStartHint();
    return;
  }
  PlaceBeside(effector);
  Show(kRingHint, true);
}

void RingTutorial::OnTurn() {
  if (!Active() || turned_) return;
  turned_ = true;
  Show(kRingHint, false);
  ShowStartHint();
}

void RingTutorial::OnSolve() {
  if (!Active()) return;
  turned_ = true;
  Show(kRingHint, false);
  ShowStartHint();
}

void RingTutorial::ShowStartHint() { Show(3, true); }

void RingTutorial::PlaceBeside(const Effector& effector) {
  engine::GameObject* hint = Hint(kRingHint);
  const engine::Camera* camera = engine::Camera::main();
  if (!hint || !camera) return;
  const float ring = effector.rotationHandle ? effector.rotationHandle->radiusOuter : 1.0f;
  const engine::Vector3 at = effector.transform()->position();
  engine::Transform* t = hint->transform();
  const float unit = std::fabs(t->lossyScale().y);  // pixels per canvas unit
  // The bubble's far edge from the arrow's tip, canvas units: arrow, gap and bubble.
  engine::GameObject* bubble = hint->FindChild("Bubble");
  const auto* bubbleRect = bubble ? dynamic_cast<engine::RectTransform*>(bubble->transform()) : nullptr;
  const float reach = bubbleRect ? std::fabs(bubbleRect->anchoredPosition().y) + bubbleRect->rect().height / 2 : 0.0f;
  const engine::Vector3 top = camera->WorldToScreenPoint({at.x, at.y + ring, 0});
  const engine::Rect screen = GameScreenRect();
  const bool above = top.y + (kGap + reach) * unit <= screen.yMax();
  const engine::Vector3 edge = above ? top : camera->WorldToScreenPoint({at.x, at.y - ring, 0});
  const float side = above ? 1.0f : -1.0f;
  t->SetPosition({edge.x, edge.y + side * kGap * unit, t->position().z});
  // Pointing down at the ring from above, or up at it from below.
  if (bubbleRect) {
    PlaceChild(*hint, "Bubble", side * std::fabs(bubbleRect->anchoredPosition().y), 0);
    KeepInside(*dynamic_cast<engine::RectTransform*>(bubble->transform()), unit, screen);
  }
  if (engine::GameObject* arrow = hint->FindChild("Arrow")) {
    auto* rt = dynamic_cast<engine::RectTransform*>(arrow->transform());
    if (rt) PlaceChild(*hint, "Arrow", side * std::fabs(rt->anchoredPosition().y), above ? -90.0f : 90.0f);
  }
}

}  // namespace game

/*
 * Places tooltips greedily, one after another in bar order, by trying positions and testing each
 * on screen. Arrange collects the obstacles as screen outlines and the buttons as rectangles, then
 * searches upwards and sideways for the cheapest clear spot for each text. Positions and costs are
 * in the button's local units while the tests are in pixels, so the parent's scale converts
 * between them. A tooltip once placed becomes an obstacle for those after it and is not moved
 * again in that pass.
 */
#include "game/menus/TooltipLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ball/Player.h"
#include "game/core/Finish.h"
#include "game/core/Level.h"
#include "game/core/Star.h"
#include "game/effectors/ButtonEffector.h"
#include "game/menus/EffectorBarLayout.h"
#include "game/scenery/RockProcedural.h"

namespace game {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Even-odd test: each edge crossing the horizontal line through p to its right flips the answer.
// In a square from 0 to 10, the point (5, 5) has only the edge at x = 10 to its right, so one flip
// means inside. The first half of the condition also rules out level edges, which would divide by
// zero.
bool Inside(Vector2 p, std::span<const Vector2> outline) {
  bool in = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vector2 a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Twice the signed area of triangle o, a, b; the sign tells on which side of the line from o to a
// the point b lies. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Segments cross when each has its ends on opposite sides of the other. Zero counts with the
// negative side, so two segments on one line do not cross.
bool SegmentsCross(Vector2 p, Vector2 q, Vector2 r, Vector2 s) {
  const float d1 = Cross(r, s, p), d2 = Cross(r, s, q), d3 = Cross(p, q, r), d4 = Cross(p, q, s);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

// Three tests are needed together: an outline point in the rectangle, a rectangle corner in the
// outline, and crossing edges. The last catches a thin spike that passes right through with no
// point or corner inside the other. Fewer than three points enclose nothing.
bool TooltipLayout::Touches(const Rect& r, std::span<const Vector2> outline) {
  if (outline.size() < 3) return false;
  for (const Vector2 p : outline)
    if (r.Contains(p)) return true;
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  for (const Vector2 c : corners)
    if (Inside(c, outline)) return true;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    for (int k = 0; k < 4; ++k)
      if (SegmentsCross(outline[j], outline[i], corners[k], corners[(k + 1) % 4])) return true;
  return false;
}

Rect TooltipLayout::ShownRect(engine::Text& text) {
  return ShownRect(text, text.GetPreferredSize(std::fabs(text.transform()->lossyScale().y)));
}

Rect TooltipLayout::ShownRect(engine::Text& text, Vector2 size) {
  const auto* rt = dynamic_cast<const engine::RectTransform*>(text.transform());
  if (!rt) return {};
  const auto c = rt->GetWorldCorners();
  const Rect box{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  const Vector3 scale = rt->lossyScale();
  const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
  const int a = static_cast<int>(text.alignment);  // rows upper, middle, lower; columns left, centre, right
  // Alignment 4, for example, is column 1, row 1: a text 40 wide in a box from 0 to 100 starts at
  // 50 - 20 = 30. A text larger than its box spills over its edges accordingly.
  const int column = a % 3, row = a / 3;
  const float x = column == 0 ? box.x : column == 1 ? box.center().x - w / 2 : box.xMax() - w;
  const float y = row == 0 ? box.yMax() - h : row == 1 ? box.center().y - h / 2 : box.y;
  return {x, y, w, h};
}

std::vector<std::vector<Vector2>> TooltipLayout::RockOutlines(const Level& level) {
  std::vector<std::vector<Vector2>> out;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return out;
  for (RockProcedural* rock : level.gameObject()->GetComponentsInChildren<RockProcedural>(false)) {
    const auto* collider = rock->gameObject()->GetComponent<engine::PolygonCollider2D>();
    if (!collider) continue;
    const engine::Transform* at = rock->transform();
    for (int path = 0; path < collider->pathCount(); ++path) {
      std::vector<Vector2> screen;
      for (const Vector2 p : collider->GetPath(path)) {
        // Collider points are local to the rock and exclude the offset, which must be added before
        // the transform so that it turns and scales with the rock.
        const Vector3 world = at->TransformPoint(Vector3(p.x + collider->offset().x, p.y + collider->offset().y, 0));
        screen.push_back(Vector2(camera->WorldToScreenPoint(world)));
      }
      out.push_back(std::move(screen));
    }
  }
  return out;
}

namespace {

// A circle of the world as the square of screen pixels it covers.
std::vector<Vector2> ScreenSquare(const engine::Camera& camera, Vector3 centre, float radius) {
  // Two opposite corners, projected at z 0, are enough to span an upright box; four points let
  // Touches treat it like any other outline.
  const Vector3 low = camera.WorldToScreenPoint({centre.x - radius, centre.y - radius, 0});
  const Vector3 high = camera.WorldToScreenPoint({centre.x + radius, centre.y + radius, 0});
  return {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
}

// The bar's buttons, in screen pixels: a tooltip lifted over a long bar must not cover a neighbour.
std::vector<Rect> ButtonRects(std::span<const engine::Ref<ButtonEffector>> buttons) {
  // Buttons without a rectangle are skipped, so an index here need not match the index in the bar.
  std::vector<Rect> out;
  for (const engine::Ref<ButtonEffector>& button : buttons) {
    const engine::RectTransform* rt = button ? button->rt.get() : nullptr;
    if (!rt) continue;
    const auto c = rt->GetWorldCorners();
    out.push_back({c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y});
  }
  return out;
}

}  // namespace

std::vector<std::vector<Vector2>> TooltipLayout::Obstacles(const Level& level) {
  std::vector<std::vector<Vector2>> out = RockOutlines(level);
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return out;
  for (const auto& ball : Player::collection)
    if (ball) out.push_back(ScreenSquare(*camera, ball->transform()->position(), ball->radius + kObjectRoom));
  for (Star* star : level.gameObject()->GetComponentsInChildren<Star>(false)) {
    const auto* c = star->gameObject()->GetComponent<engine::CircleCollider2D>();
    // A star without a circle collider counts as 0.3 in radius, so its square reaches 0.4 from its
    // centre.
    out.push_back(ScreenSquare(*camera, star->transform()->position(), (c ? c->radius() : 0.3f) + kObjectRoom));
  }
  for (Finish* finish : level.gameObject()->GetComponentsInChildren<Finish>(false))
    out.push_back(ScreenSquare(*camera, finish->transform()->position(), kFinishRadius + kObjectRoom));
  return out;
}

namespace {
// At this price the full sideways reach, 400 units, costs 800, the same as the full lift.
constexpr float kShiftCost = 2;
}  // namespace

// The scale is worked out from the font size and the parent's scale, not from the current one, so
// repeated calls do not compound and a larger window brings it back to 1. Font size 16 under a
// parent scale of 0.5 shows as 8 pixels and gets 12 / 8 = 1.5.
void TooltipLayout::KeepReadable(engine::Text& text) {
  engine::Transform* t = text.transform();
  const float parentScale = t->parent() ? std::fabs(t->parent()->lossyScale().y) : 1.0f;
  const float shown = static_cast<float>(text.fontSize) * parentScale;
  const float s = shown > 1e-6f ? std::max(1.0f, kMinTextPixels / shown) : 1.0f;
  const Vector3 local = t->localScale();
  if (local.x != s || local.y != s) t->SetLocalScale({s, s, local.z});
}

void TooltipLayout::Arrange(std::span<const engine::Ref<ButtonEffector>> buttons, const Level* level) {
  const std::vector<std::vector<Vector2>> rocks = level ? Obstacles(*level) : std::vector<std::vector<Vector2>>{};
  std::vector<Rect> placed = ButtonRects(buttons);
  const int n = static_cast<int>(buttons.size());
  for (int i = 0; i < n; ++i) {
    ButtonEffector* button = buttons[static_cast<size_t>(i)].get();
    engine::Text* text = button ? button->txt_Tooltip.get() : nullptr;
    if (!text) continue;
    engine::Transform* tooltip = text->transform();
    const auto* buttonRect = button->rt.get();
    const float halfButton = buttonRect ? buttonRect->rect().height * 0.5f : 0.0f;
    // The line starts a little below the tooltip's foot (its own offset) and ends at the rim.
    KeepReadable(*text);
    // (in the tooltip's units, which a tooltip scaled up for reading scales)
    const float lineFoot =
        button->rt_LineTarget ? -button->rt_LineTarget->anchoredPosition().y * std::fabs(tooltip->localScale().y) : 0.0f;
    // With a half button of 40 and a line foot of 10, the floor is 40 + 24 + 10 = 74, which wins
    // over a designed height of 60.
    const float lowest = std::max(EffectorBarLayout::TooltipY(i, n), halfButton + kMinLine + lineFoot);
    // Positions are in the button's units; a tooltip scaled up for reading keeps them.
    const float pixelsPerUnit = tooltip->parent() ? std::fabs(tooltip->parent()->lossyScale().y) : 1.0f;
    // Centred over the button, but shifted sideways as far as needed to stay in the window.
    Vector3 p = tooltip->localPosition();
    // Starting from the centre discards any shift left by an earlier arrangement.
    p.x = 0;
    tooltip->SetLocalPosition({p.x, lowest, p.z});
    const Rect centred = ShownRect(*text);
    const float margin = kPadding * pixelsPerUnit, right = static_cast<float>(engine::Screen::width()) - margin;
    // Positive moves right, negative left: with a margin of 6, a left edge at -10 gives 16. A text
    // wider than the window fails every clearAt test and ends at the fallback place.
    const float shift = std::max(0.0f, margin - centred.x) - std::max(0.0f, centred.xMax() - right);
    if (pixelsPerUnit > 1e-6f) p.x = shift / pixelsPerUnit;
    // Laying the text out is the costly part of a place's rectangle, and moving it changes nothing there.
    const Vector2 size = text->GetPreferredSize(std::fabs(tooltip->lossyScale().y));
    // Testing really moves the tooltip, so the final position has to be set again after the
    // search.
    auto clearAt = [&](float x, float y) {
      tooltip->SetLocalPosition({x, y, p.z});
      const Rect seen = ShownRect(*text, size);
      if (seen.x < margin || seen.xMax() > right) return false;  // sideways only within the window
      const Rect shown = Grown(seen, kPadding * pixelsPerUnit);
      return std::none_of(rocks.begin(), rocks.end(), [&](const auto& rock) { return Touches(shown, rock); }) &&
             std::none_of(placed.begin(), placed.end(), [&](const Rect& r) { return r.Overlaps(shown); });
    };
    // The clear place nearest the designed one, over the button or, where the tooltips of a
    // crowded bar (a small window) cannot stack, to a side: a step sideways costs two lifted.
    std::optional<Vector2> best;
    float bestCost = 0;
    // Stops once the sideways cost alone reaches the best found: after a lift of 40 straight
    // above, shifts of 8 and 16 (costs 16 and 32) are still tried, but 24 (cost 48) is not.
    for (float dx = 0; dx <= kMaxShift && !(best && kShiftCost * dx >= bestCost); dx += kStep)
      for (const float x : {p.x - dx, p.x + dx}) {
        for (float y = lowest; y <= lowest + kMaxLift; y += kStep) {
          const float cost = (y - lowest) + kShiftCost * dx;
          // Cost only grows with height, so nothing further up this column can win. Ties keep the
          // earlier find, the smaller shift first, then the left side.
          if (best && cost >= bestCost) break;
          if (!clearAt(x, y)) continue;
          best = Vector2(x, y);
          bestCost = cost;
          break;
        }
        // Both sides are the same column when there is no shift.
        if (dx == 0) break;
      }
    // Nowhere clear: as designed.
    tooltip->SetLocalPosition(best ? Vector3(best->x, best->y, p.z) : Vector3(p.x, lowest, p.z));
    // Recorded even when no clear place was found, so later tooltips still avoid it.
    placed.push_back(ShownRect(*text));
    // Must follow the final move, as the search leaves the tooltip at whichever place it tried
    // last.
    button->RefreshLineTarget();
  }
}

}  // namespace game

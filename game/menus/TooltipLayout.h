#pragma once
// TooltipLayout: keeps the effector bar's tooltips readable over any level. Each tooltip starts
// at the bar's designed height (EffectorBarLayout::TooltipY), at least high enough that its
// leader line shows, shifted sideways only to stay in the window, and is lifted in small steps
// until its text is clear of the level's rocks, the bar's buttons and the tooltips before it;
// its leader line then reaches down to the button. Worked out in screen pixels for the window
// as it is, so the menu arranges again after a resize.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ButtonEffector;
class Level;

class TooltipLayout {
 public:
  /// Shortest leader line, canvas units: a tooltip never sits lower than this above its button.
  static constexpr float kMinLine = 24;
  /// Lift step and the most a tooltip is lifted above its designed height, canvas units.
  static constexpr float kStep = 8;
  static constexpr float kMaxLift = 800;
  /// The most a tooltip is moved sideways from over its button to find a clear place, canvas units.
  static constexpr float kMaxShift = 400;
  /// Room kept between a tooltip and what it must clear, canvas units.
  static constexpr float kPadding = 6;
  /// Least height of a tooltip's letters on screen (its font size), pixels: in a small or tall
  /// window, where the screens' scaling would shrink them below it, the tooltip is scaled up.
  static constexpr float kMinTextPixels = 12;

  /// Places the tooltips of `buttons` (in bar order) clear of the rocks of `level` (may be null).
  static void Arrange(std::span<const engine::Ref<ButtonEffector>> buttons, const Level* level);

  /// Scales the text's object up (never down) so its letters are at least kMinTextPixels tall.
  static void KeepReadable(engine::Text& text);
  /// Screen rectangle (pixels) of the lines a text shows, as its alignment places them.
  static engine::Rect ShownRect(engine::Text& text);
  /// The same, with the text's preferred size at its drawn scale already measured: moving the
  /// text does not change it, so a search over places measures once.
  static engine::Rect ShownRect(engine::Text& text, engine::Vector2 preferredSize);
  /// Room kept round the ball, the stars and the finish, world units; the finish's ring radius.
  static constexpr float kObjectRoom = 0.1f;
  static constexpr float kFinishRadius = 0.56f;

  /// What a tooltip must leave in sight, as screen outlines: the rocks, and the squares round
  /// the ball, the stars and the finish.
  static std::vector<std::vector<engine::Vector2>> Obstacles(const Level& level);
  /// The outlines of the level's rocks in screen pixels.
  static std::vector<std::vector<engine::Vector2>> RockOutlines(const Level& level);
  /// Whether a rectangle and a closed outline share any point.
  static bool Touches(const engine::Rect& r, std::span<const engine::Vector2> outline);
};

}  // namespace game

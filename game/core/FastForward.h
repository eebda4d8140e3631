#pragma once
// FastForward: the run's speed, 1x, 2x or 4x, cycled by its button on the game screen and by the
// F key. The speed is the frame clock's time scale: a frame at 4x runs four physics ticks of the
// same 1/60 s step, never a longer one, so a run ends in the same state tick for tick at any
// speed. Effect durations and the run's time count ticks (Player::fixedTime,
// GameController::runTicks), sounds keep their pitch (nothing reads the scale to set one) and the
// trail is recorded per tick.
//
// The button shows only while a run goes on, in the place of the Start button that a run hides; the speed falls back to 1x as soon as no run goes
// on (a stop, the finish, another level, the menus), so every attempt starts at the speed the
// player placed it at and the finish screen's animations play at their own pace. A watched best
// run's wait for the tick its Start was pressed on runs at the fastest scale
// (GameController::waitingForWatchedStart), which this leaves alone.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class MenuButton;

class FastForward : public engine::Component {
 public:
  WOBBLE_COMPONENT(FastForward)

  static engine::Ref<FastForward> main;

  /// The button on the game screen; shown only during a run.
  engine::Ref<MenuButton> mBtn_FastForward;
  /// Its label: two arrowheads and the speed, "▶▶ 2×".
  engine::Ref<engine::Text> txt_Speed;

  /// The speeds the button steps through, in order.
  static constexpr int kSpeeds[] = {1, 2, 4};

  /// The next speed (after 4x, 1x again). Nothing when no run goes on.
  void Cycle();
  /// Back to 1x.
  void ResetSpeed();
  static int speed();
  /// The label of `speed`.
  static std::string Label(int speed);
  /// The press at `screenPoint` falls on the shown button (a press there must not stop the run).
  bool Covers(engine::Vector2 screenPoint) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Forgets the instance (Engine::Reset).
  static void ResetStatics();

 private:
  void ShowButton(bool shown) const;
  void ShowSpeed() const;
};

}  // namespace game

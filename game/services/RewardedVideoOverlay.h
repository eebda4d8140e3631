#pragma once
// RewardedVideoOverlay: the desktop's rewarded video, drawn over the whole game: a dimmed
// backdrop, a message, a countdown of `duration` seconds of real time (a number in a shrinking
// ring) and a close button. While it shows, the game's frame clock stands still and the game
// gets no input (the overlay reads it raw), as a phone's game pauses under a video. The
// countdown running out earns the reward and closes it; the close button or Escape before then
// closes it without one.
//
// Lives on an inactive object, the last child of the canvas so it draws on top; Open activates it.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UIShape;

class RewardedVideoOverlay : public engine::Component {
 public:
  WOBBLE_COMPONENT(RewardedVideoOverlay)

  /// Length of the video, seconds of real time.
  float duration = 5;
  engine::Ref<engine::Text> txt_Countdown;
  /// The ring round the countdown; its arc shrinks with the time left.
  engine::Ref<UIShape> shape_Progress;
  engine::Ref<engine::RectTransform> rt_Close;
  /// The "video" itself: a press on it counts as a click on the ad.
  engine::Ref<engine::RectTransform> rt_Video;

  /// Shows the overlay. `finished(watched)` is called once when it closes; `clicked` on a press
  /// on the video.
  void Open(std::function<void(bool watched)> finished, std::function<void()> clicked);
  /// Closes without the reward (the close button).
  void Close();
  /// Takes the overlay down at once, calling nothing.
  void Abort();
  bool showing() const { return showing_; }
  float remaining() const { return remaining_; }

  void Update() override;
  void OnDisable() override;

 private:
  void End(bool watched);
  void Hold(bool held);
  void ShowRemaining();

  bool showing_ = false;
  float remaining_ = 0;
  std::function<void(bool)> finished_;
  std::function<void()> clicked_;
};

}  // namespace game

/*
 * Runs a timed countdown over the held game and reports through one handler whether it ran out.
 * Open stores the handlers, holds the game and activates the object; Update then counts down and
 * reads key and mouse presses. Every ending passes through End, which releases the hold and hands
 * over the result, and showing_ lets that happen once per Open.
 */
#include "game/services/RewardedVideoOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/UIShape.h"
#include "game/toolkit/Sys.h"

namespace game {

void RewardedVideoOverlay::Reflect(engine::TypeBuilder<RewardedVideoOverlay>& t) {
  t.Field("duration", &RewardedVideoOverlay::duration).Limits(0, 3600)
      .Field("txt_Countdown", &RewardedVideoOverlay::txt_Countdown)
      .Field("shape_Progress", &RewardedVideoOverlay::shape_Progress)
      .Field("rt_Close", &RewardedVideoOverlay::rt_Close)
      .Field("rt_Video", &RewardedVideoOverlay::rt_Video)
      .Method("Close", &RewardedVideoOverlay::Close);
}

void RewardedVideoOverlay::Open(std::function<void(bool)> finished, std::function<void()> clicked) {
  finished_ = std::move(finished);
  clicked_ = std::move(clicked);
  remaining_ = duration;
  showing_ = true;
  Hold(true);
  ShowRemaining();
  gameObject()->SetActive(true);
}

void RewardedVideoOverlay::Close() {
  if (showing_) End(false);
}

void RewardedVideoOverlay::Abort() {
  // Dropped first, so the End that Close reaches finds no handler to call.
  finished_ = nullptr;
  clicked_ = nullptr;
  Close();
}

void RewardedVideoOverlay::Update() {
  if (!showing_) return;
  // Real time, since Hold keeps the frame clock still.
  remaining_ -= engine::Time::unscaledDeltaTime();
  if (remaining_ <= 0) {
    End(true);
    return;
  }
  ShowRemaining();
  const engine::InputState& input = engine::Input::raw();
  if (input.GetKeyDown(engine::KeyCode::Escape)) {
    End(false);
    return;
  }
  if (!input.GetMouseButtonDown(0)) return;
  const engine::Vector2 at = input.mousePosition();
  if (rt_Close && Sys::UIIntersects(rt_Close.get(), at)) End(false);
  else if (rt_Video && Sys::UIIntersects(rt_Video.get(), at) && clicked_) clicked_();
}

// Something took the overlay away (its screen was switched off): the video ends unwatched.
void RewardedVideoOverlay::OnDisable() {
  if (showing_) End(false);
}

void RewardedVideoOverlay::End(bool watched) {
  // Cleared before SetActive, so an OnDisable triggered by it does not end the show a second time.
  showing_ = false;
  Hold(false);
  gameObject()->SetActive(false);
  // Taken out of the member before the call, so the handler may call Open again without its new
  // handlers being wiped.
  std::function<void(bool)> finished = std::move(finished_);
  finished_ = nullptr;
  clicked_ = nullptr;
  if (finished) finished(watched);
}

void RewardedVideoOverlay::Hold(bool held) {
  engine::Time::SetFrameClockHeld(held);
  engine::Input::SetBlocked(held);
}

void RewardedVideoOverlay::ShowRemaining() {
  const float left = std::max(remaining_, 0.0f);
  // Rounded up: with 4.2 of 5 seconds left the label reads 5 and the ring spans 302.4 degrees.
  if (txt_Countdown) txt_Countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
  if (shape_Progress) shape_Progress->arcAngle = duration > 0 ? 360.0f * left / duration : 0.0f;
}

}  // namespace game

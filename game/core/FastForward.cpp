/*
 * Steps the engine's time scale through the run speeds and keeps the button and its label in line.
 * The scale itself is the only record of the speed: Cycle and ResetSpeed set it and then refresh
 * the label. Update drops it back to 1 outside a run and shows or hides the button.
 */
#include "game/core/FastForward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/State.h"
#include "game/toolkit/Sys.h"
#include "game/widgets/MenuButton.h"

namespace game {

engine::Ref<FastForward> FastForward::main;

void FastForward::Reflect(engine::TypeBuilder<FastForward>& t) {
  t.Field("mBtn_FastForward", &FastForward::mBtn_FastForward)
      .Field("txt_Speed", &FastForward::txt_Speed)
      .Method("Cycle", &FastForward::Cycle)
      .Method("ResetSpeed", &FastForward::ResetSpeed);
}

void FastForward::ResetStatics() { main.Reset(); }

void FastForward::Awake() {
  if (!main) main = this;
  ShowButton(false);
  ShowSpeed();
}

void FastForward::OnDestroy() {
  if (main.get() == this) main.Reset();
}

int FastForward::speed() { return engine::Time::timeScale(); }

std::string FastForward::Label(int speed) { return "\u25B6\u25B6 " + std::to_string(speed) + "\u00D7"; }

void FastForward::Cycle() {
  if (Globals::gameState != State::gameStarted) return;
  const int now = speed();
  // Stays the first speed when nothing below matches, which covers both the last speed and a scale
  // outside the list. At 2 the loop picks 4; at 4 it compares only 1 and 2, so the result is 1.
  int next = kSpeeds[0];
  for (size_t i = 0; i + 1 < std::size(kSpeeds); ++i)
    if (kSpeeds[i] == now) next = kSpeeds[i + 1];
  engine::Time::SetTimeScale(next);
  ShowSpeed();
}

void FastForward::ResetSpeed() {
  engine::Time::SetTimeScale(1);
  ShowSpeed();
}

void FastForward::Update() {
  const bool running = Globals::gameState == State::gameStarted;
  const bool waiting = GameController::main && GameController::main->waitingForWatchedStart();
  // The speed test keeps the clock and label from being set again each frame.
  if (!running && !waiting && speed() != 1) ResetSpeed();
  ShowButton(running);
}

bool FastForward::Covers(engine::Vector2 screenPoint) const {
  MenuButton* button = mBtn_FastForward.get();
  // Checks the whole hierarchy, so a button under a hidden parent covers nothing.
  if (!button || !button->gameObject()->activeInHierarchy()) return false;
  auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
  return rect && Sys::UIIntersects(rect, screenPoint);
}

void FastForward::ShowButton(bool shown) const {
  if (MenuButton* button = mBtn_FastForward.get(); button && button->gameObject()->activeSelf() != shown)
    button->gameObject()->SetActive(shown);
}

// A scale set elsewhere reaches the label only at the next call.
void FastForward::ShowSpeed() const {
  if (engine::Text* label = txt_Speed.get()) {
    const std::string text = Label(speed());
    if (label->text != text) label->text = text;
  }
}

}  // namespace game

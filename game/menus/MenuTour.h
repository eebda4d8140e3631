#pragma once
// MenuTour: walks the real game to one of its screens with scripted pointer input, the way a
// player would, so a headless run can show (and screenshot) it:
//   wobble --headless --demo menus-levels --frames 90 --screenshot docs/level-select.png
// The demos build the main scene from content and add a tour:
//   menus-levels  the main menu's Levels button;
//   menus-settings  its Settings button;
//   menus-quit    the back key on it (the quit screen);
//   menus-bar     Play, then the first effector dragged from the bar to the first position of
//                 the level's solution (it stays selected, its ring shown);
//   menus-finish  the same, then Start, and the run to the finish screen.
// Each step waits until the screens are still (no transition, no cover) before it presses.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "game/core/SolutionPlacer.h"

namespace game {

class MenuTour : public engine::Component {
 public:
  WOBBLE_COMPONENT(MenuTour)

  /// "levels", "settings", "quit", "bar" or "finish".
  std::string destination = "levels";

  /// Registers the demos. Call before the Application looks the demo up.
  static void RegisterDemos();

  void Update() override;

 private:
  enum class Step { Start, WaitLoaded, Drag, Dragging, PressStart, Running, Done };
  bool Still() const;
  void Tap(engine::Vector2 at);
  void Advance();

  Step step_ = Step::Start;
  int waitFrames_ = 0;
  /// Takes the effectors from the bar and puts them in place with the pointer.
  SolutionPlacer placer_;
};

}  // namespace game

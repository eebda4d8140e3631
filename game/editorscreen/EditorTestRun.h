#pragma once
// EditorTestRun: one play of an edited level as a player plays it, from the editor or from "My
// levels", and the way back. The level goes into its slot (EditorPlaytest) and is loaded like a
// level of the level select; while it runs, the placement is read each time Start is pressed,
// and a finish is noted with its stars. A finish returns to the menus by itself after a short
// look at the finish screen; the game screen's back button and Escape return as they do from
// any level. Once the game stands at the main menu again the slot gets its own level back and
// the caller reopens its screen.

#include <string>

#include "game/editor/EditorPlaytest.h"
#include "game/editor/SolutionRecorder.h"

namespace game {

class EditorDocument;

class EditorTestRun {
 public:
  /// Real seconds the finish screen shows before the way back.
  static constexpr float kFinishLook = 1.5f;

  /// Starts playing `document`, its level label showing `title` (the player's name for it, not
  /// the number of the slot it borrows); false with `error` when it cannot be built.
  bool Begin(const EditorDocument& document, const std::string& title, std::string& error);
  /// Once a frame while active. True on the frame the run is over and the game is back at the
  /// main menu (the slot already restored): the caller takes the screen over.
  bool Update();
  bool active() const { return playtest_.active(); }
  /// How the last run ended (finished, stars, placement).
  const EditorRunOutcome& outcome() const { return outcome_; }

 private:
  bool BackAtMenu() const;
  void ShowTitle() const;

  EditorPlaytest playtest_;
  EditorRunOutcome outcome_;
  std::string title_;
  bool loaded_ = false;
  bool started_ = false;
  bool returning_ = false;
  float finishedAt_ = -1;
};

}  // namespace game

#include "game/editorscreen/EditorTestRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/menus/Menu.h"
#include "game/scenery/Background.h"

namespace game {

bool EditorTestRun::Begin(const EditorDocument& document, const std::string& title, std::string& error) {
  if (active()) playtest_.End();
  if (!GameController::main) {
    error = "no game to play the level in";
    return false;
  }
  if (!playtest_.Begin(document, error)) return false;
  outcome_ = {};
  title_ = title;
  loaded_ = started_ = returning_ = false;
  finishedAt_ = -1;
  GameController::main->LoadLevelID(playtest_.slot());
  return true;
}

bool EditorTestRun::BackAtMenu() const {
  Menu* menu = Menu::main.get();
  return Globals::gameState == State::menu && !Level::current && menu && menu->scr_Main && menu->scr_Main->activeSelf();
}

// The level sets its label from its slot each time it is built (a stop rebuilds it), so the
// name goes back over it whenever it differs.
void EditorTestRun::ShowTitle() const {
  if (title_.empty() || !Level::current || !Menu::main || !Menu::main->txt_LevelName) return;
  if (Menu::main->txt_LevelName->text != title_) Menu::main->txt_LevelName->text = title_;
}

bool EditorTestRun::Update() {
  if (!active()) return false;
  const int state = Globals::gameState;
  if (Level::current && (state == State::gameLoaded || state == State::gameStarted)) loaded_ = true;
  ShowTitle();
  // The placement is what stood when Start was pressed; a stop and a new start read it again.
  if (state == State::gameStarted && !started_ && Level::current) {
    outcome_.placement = SolutionRecorder::PlacementOf(*Level::current);
    started_ = true;
  }
  if (state == State::gameLoaded) started_ = false;
  if (state == State::finish && finishedAt_ < 0) {
    outcome_.finished = true;
    outcome_.stars = SolutionRecorder::CurrentStars();
    finishedAt_ = engine::Time::unscaledTime();
  }
  if (finishedAt_ >= 0 && !returning_ && engine::Time::unscaledTime() - finishedAt_ >= kFinishLook && Menu::main) {
    // As the finish screen's menu button leaves it: the background faded for the finish comes back.
    Menu::main->ToMainMenu();
    if (Background::main) Background::main->FadeColors(false);
    returning_ = true;
  }
  if (!loaded_ || !BackAtMenu()) return false;
  playtest_.End();
  return true;
}

}  // namespace game

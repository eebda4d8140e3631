/*
 * Drives one level from the command line as a sequence of phases spread over frames. Attach copies
 * the options into a component, Start chooses and loads the level, and Update waits for it to
 * load, runs the placer until it is done, presses Start and then watches the game state. The flags
 * placing_, pressed_ and reported_ only ever go from false to true, so each phase is entered once.
 * Finishes, stops, load failures and the frame limit all end in Report, which builds the result
 * from the last tally.
 */
#include "game/core/AutoPlay.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/Star.h"
#include "game/menus/Menu.h"
#include "game/menus/RateThisApp.h"
#include "game/widgets/MenuButton.h"

namespace game {

void AutoPlay::Reflect(engine::TypeBuilder<AutoPlay>& t) {
  t.Field("level", &AutoPlay::level).Limits(0, 1000).Field("autoplay", &AutoPlay::autoplay).Field("quitWhenDone", &AutoPlay::quitWhenDone);
}

AutoPlay* AutoPlay::Attach(const engine::CommandLineOptions& options) {
  // A level without autoplay still gets a runner, which loads the level and then leaves it to the
  // player.
  if (options.level <= 0 && !options.autoplay) return nullptr;
  if (RateThisApp::main) RateThisApp::main->skipThisLaunch = true;  // the prompt belongs to the menu
  engine::GameObject* object = engine::GameObject::Create("AutoPlay");
  AutoPlay* runner = object->AddComponent<AutoPlay>();
  runner->level = options.level;
  runner->autoplay = options.autoplay;
  runner->quitWhenDone = options.headless && options.autoplay;
  runner->giveUpFrame = options.frames;
  return runner;
}

std::string AutoPlay::ResultLine(int level, bool finished, float seconds, const Tally& s) {
  char line[256];
  std::snprintf(line, sizeof line,
                "{\"level\":%d,\"finished\":%s,\"time\":%.3f,\"big\":[%d,%d],\"normal\":[%d,%d],\"secret\":[%d,%d]}", level,
                finished ? "true" : "false", static_cast<double>(seconds), s.bigTaken, s.big, s.normalTaken, s.normal,
                s.secretTaken, s.secret);
  return line;
}

// Counted here rather than through Star::CountStars, so the run's own counters stay as the game
// left them.
AutoPlay::Tally AutoPlay::CountStars() {
  Tally t;
  for (const engine::Ref<Star>& star : Star::collection) {
    if (!star) continue;
    // The two references select the counters for this star's kind; a type that is neither Big nor
    // Normal is counted as secret.
    int& total = star->type == Star::Type::Big ? t.big : star->type == Star::Type::Normal ? t.normal : t.secret;
    int& taken = star->type == Star::Type::Big       ? t.bigTaken
                 : star->type == Star::Type::Normal ? t.normalTaken
                                                    : t.secretTaken;
    ++total;
    if (star->taken) ++taken;
  }
  return t;
}

void AutoPlay::Start() {
  playing_ = level > 0 ? level : GameController::QuickPlayLevelId();
  if (!GameController::main) {
    engine::Log::Error("AutoPlay: no GameController in the main scene");
    // Reporting here also stops Update, which would otherwise wait for a level that was not
    // loaded. Start was not pressed, so the time is 0 and the tally is empty.
    if (autoplay) Report(false);
    return;
  }
  if (!Data::LevelTemplate(playing_)) {
    engine::Log::Error("AutoPlay: level " + std::to_string(playing_) + " has no template");
    if (autoplay) Report(false);
    return;
  }
  // As the main menu's play control does: the menu screen makes way for the level.
  if (Menu::main && Menu::main->scr_Main) Menu::main->scr_Main->SetActive(false);
  GameController::main->LoadLevelID(playing_);
}

void AutoPlay::Update() {
  if (!autoplay || reported_) return;
  // Once Start is pressed, a state other than gameStarted or finish counts as a stopped run, so
  // StartGame must have switched the state by the next Update.
  if (!pressed_) {
    if (Globals::gameState == State::gameLoaded && Level::current) {
      if (!placing_) BeginPlacing();
      // The placer is updated before holdStart is tested, so a held run still completes its
      // placement.
      if (placer_.Update() && !holdStart) PressStart();
    }
  } else if (Globals::gameState == State::gameStarted) {
    // Recounted every frame of the run because the stop branch does not count: a stopped run
    // reports the stars as last seen while it was running.
    tally_ = CountStars();
  } else if (Globals::gameState == State::finish) {
    tally_ = CountStars();
    Report(true);
  } else {
    Report(false);  // the run was stopped: the ball left the view
  }
  // Tested after the state, so a run that finishes exactly on the give-up frame is reported as
  // finished.
  if (!reported_ && giveUpFrame > 0 && engine::Time::frameCount() >= giveUpFrame) Report(false);
}

void AutoPlay::BeginPlacing() {
  placing_ = true;
  const Level& level = *Level::current;
  switch (placement) {
    case Placement::Solution:
      placer_.Begin(level.solvedEffectorPositions, "solvedEffectorPositions");
      break;
    case Placement::ThreeStars:
      placer_.Begin(level.threeStarEffectorPositions, "threeStarEffectorPositions");
      break;
    case Placement::Nothing:
      placer_.Begin({}, "");
      break;
    case Placement::Chosen:
      // An unset `choose` gives an empty placement instead of calling an empty std::function,
      // which would throw.
      placer_.Begin(choose ? choose(level) : std::vector<SolvedEffectorPosition>{}, "the chosen placement");
      break;
  }
}

// What the Start button does: start the run, hide itself, show the tap hint.
void AutoPlay::PressStart() {
  pressed_ = true;
  GameController::main->StartGame();
  if (Menu::main && Menu::main->mBtn_StartGame) Menu::main->mBtn_StartGame->gameObject()->SetActive(false);
  if (Menu::main && Menu::main->tapAnywhere) Menu::main->tapAnywhere->SetActive(true);
  // Gives the report valid totals even if the run ends before Update sees it running.
  tally_ = CountStars();
}

void AutoPlay::Report(bool finished) {
  reported_ = true;
  finished_ = finished;
  // The run's own ticks, not the frame clock: a run at fast-forward ends a frame's ticks later.
  const float seconds =
      pressed_ && GameController::main ? static_cast<float>(GameController::main->runTicks()) * engine::Time::fixedDeltaTime() : 0.0f;
  resultLine_ = ResultLine(playing_, finished, seconds, tally_);
  if (printResult) {
    std::puts(resultLine_.c_str());
    // Pushes the line out at once, so a reader on a pipe gets it without waiting for the buffer to
    // fill or the program to exit.
    std::fflush(stdout);
  }
  if (quitWhenDone) engine::Application::Quit(finished ? 0 : 1);
}

void AutoPlay::GiveUp() {
  if (!reported_) Report(false);
}

}  // namespace game

#pragma once
// GameController: runs a level from the moment the player picks it until the game returns to the
// menus. Each attempt is a copy of the level template in a scene of its own, with its own
// physics world that only this component steps (once per physics tick, while Level::current
// exists). It starts the run, stops it on a tap, rebuilds the level for the next attempt keeping
// the effectors the player placed, records a finish and moves on to the next level.
//
// Its routines (the load and next-level sequences and the fades they start) run on this
// component, so stopping every routine of Menu never cuts them short.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/core/BestRunFile.h"

namespace engine {
class PhysicsWorld2D;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class Level;
class LevelButton;

class GameController : public engine::Component {
 public:
  WOBBLE_COMPONENT(GameController)

  /// Highest playable level id.
  static constexpr int kLastLevel = 35;
  /// How long the cover takes to slide in or out, seconds.
  static constexpr float kFadeTime = 0.5f;

  static engine::Ref<GameController> main;

  /// Parent of the trails that stopped runs leave (content; lives in the main scene, so trails
  /// survive restarts).
  engine::Ref<engine::Transform> trailContainer;
  /// The scene that was current when the controller was created.
  engine::Ref<engine::Scene> mainScene;
  /// The scene of the current attempt and its physics world.
  engine::Ref<engine::Scene> levelScene;
  engine::PhysicsWorld2D* levelPhysicsScene = nullptr;
  /// Frame-clock time at which the solve-button wait began, seconds.
  float solveButtonTimer = 0;
  bool solveButtonShowed = false;
  /// Frame-clock time of the last level load (not of a restart), seconds.
  float levelStartTime = 0;

  // ---- operations (screen buttons and other parts call them) ----
  /// Loads the level the player should play next and blends to its colour scheme.
  void QuickPlay();
  /// Loads level `id` and blends to its colour scheme.
  void LoadLevelID(int id);
  /// Loads the level of a level-select button (its `id`); the colour scheme stays as it is.
  void LoadLevelWithLevelButton(LevelButton* button);
  /// Replaces the current level by the one after the last finished level.
  void NextLevel();
  void StartGame();
  /// Ends the run and rebuilds the level, whatever the state. The old copy is destroyed at once:
  /// a component of the level that calls this must return without touching itself afterwards.
  void StopGame();
  /// The player's stop of a run (a tap anywhere, the Space or Enter key): StopGame, and the
  /// game screen shows Start again.
  void StopByPlayer();
  /// Rebuilds the level keeping the effectors the player placed.
  void RestartLevel();
  /// Deletes the trails of earlier runs and hides the clear-trail button.
  void ClearTrail();
  /// Records a finished level (called by the finish).
  void Finish();
  /// Tells every ball and bullet to stop recording its trail.
  void StopDrawTrail();
  /// Creates the level attempt: a new scene and world, a copy of the template in it.
  void LoadLevel(int levelID);

  // ---- the run's clock and the best run ----
  /// Physics ticks since the last Start (the finishing tick included): the run's time.
  int runTicks() const { return runTicks_; }
  /// Physics ticks the current attempt has run since it was built (by a load or a restart).
  int attemptTicks() const { return attemptTicks_; }
  /// The attempt's tick on which Start was last pressed: a replay presses it on the same one.
  int runStartTick() const { return runStartTick_; }
  /// The effectors in the level when Start was last pressed, in the order they were placed.
  const std::vector<SolvedEffectorPosition>& runPlacement() const { return runPlacement_; }
  /// Loads level `id`, places its best run's effectors exactly where they were, presses Start
  /// and shows the run; a tap, the Menu button or Escape leave it, as does the finish after a
  /// moment, back to the level select. Watching changes neither the progress nor the record.
  /// A level without a best run logs and stays.
  void WatchBestRun(int id);
  /// A best run is being watched (loaded, running, or shown after its finish).
  bool watching() const { return watch_.has_value(); }
  /// A watched run waits for the tick its Start was pressed on; the wait runs at the fastest
  /// speed (FastForward leaves it), since every tick is the same at any speed.
  bool waitingForWatchedStart() const { return watch_ && watchStage_ == WatchStage::Waiting; }
  /// Leaves the run being watched for the level select.
  void LeaveWatching();
  /// Seconds the finished best run stays on screen, its trail laid, before the level select.
  static constexpr float kWatchedFinishHold = 2.5f;

  // ---- the solution reveal ----
  /// Seconds on a level before the solve sign is offered.
  static constexpr float kSolveButtonWait = 60;
  /// Places two more positions of the level's solution (the rewarded video's reward).
  void LoadSolve();
  /// Places at most `count` open positions, chosen at random, with effectors from the bar or the
  /// player's own; restarts the solve sign's minute.
  void LoadSolve(int count);
  /// Places every position of the solution at once (level authoring; no flow of the game).
  void LoadSolve_Old();
  /// Counts level loads (not restarts): a reward for an earlier visit places nothing.
  int levelVisit() const { return levelVisit_; }
  /// The reveal placed something on this visit of the level.
  bool solveUsed() const { return solveUsed_; }

  /// The level QuickPlay picks from the progress counters (falls back to 1 for an empty slot).
  static int QuickPlayLevelId();
  /// The level NextLevel picks (falls back to slot 0 for an empty slot).
  static int NextLevelId();
  /// Seconds rounded to a whole number, halves to the even neighbour (the finish time).
  static int RoundSeconds(float seconds);

  /// The tutorial runs while level 1 is played and has never been finished.
  static bool TutorialActive();

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  /// Forgets the instance (Engine::Reset).
  static void ResetStatics();

 private:
  engine::Routine LoadLevel_Coroutine(int levelID);
  engine::Routine NextLevel_Coroutine(int levelID);
  /// Starts the load routine when slot `levelID` holds a template; otherwise logs the id,
  /// uncovers the screen and stays where it was. False when nothing was started.
  bool BeginLoad(int levelID);
  /// Makes the copy of slot `levelID` in a new level scene (LoadLevel steps 1 to 4).
  bool CreateAttempt(int levelID);
  void DiscardLevelScene();
  void StopTap();
  void ShowTutorialAtLoad(int levelID) const;

  void SetInstructionsOverlay(bool visible) const;
  void UpdateFinishCounters() const;
  void SolveButtonTimer();
  void KeepRunWordsClearOfSign() const;
  /// Records the run just finished as the level's best when it beats the kept one.
  void OfferBestRun(int id) const;
  /// Writes the run's time and the level's best (`best`, when kept) on the finish screen.
  void ShowRunTime(const std::optional<BestRun>& best) const;
  /// Drives a watched run: places and starts it once its level is loaded, goes back to the
  /// level select once it has been left.
  void WatchUpdate();
  void PlaceWatched();
  void FinishWatched();
  engine::Routine LeaveWatching_Coroutine(float delay);
  void ClearWatching();

  engine::RoutineHandle cor_Load;
  /// Frame of the last StartGame: the press that started a run does not also stop it.
  int64_t startFrame_ = -1;
  int levelVisit_ = 0;
  bool solveUsed_ = false;
  int runTicks_ = 0;
  std::vector<SolvedEffectorPosition> runPlacement_;

  /// Holds the physics ticks once the attempt reaches the watched run's start tick.
  void HoldForWatchedStart() const;
  void StartWatched();

  int attemptTicks_ = 0;
  int runStartTick_ = 0;
  enum class WatchStage { Loading, Waiting, Running, Leaving };
  std::optional<BestRun> watch_;
  WatchStage watchStage_ = WatchStage::Loading;
  engine::RoutineHandle cor_LeaveWatching;
};

}  // namespace game

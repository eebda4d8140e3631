#pragma once
// GameRun: one headless run of the real game, as `wobble --headless --level N --autoplay` runs
// it: the same Application, the same content types and main scene, the autoplay (AutoPlay) that
// places effectors through the pointer and presses Start. Settings and progress live in a fresh
// temporary folder, so every run starts as a new player. Every log line of the run is captured;
// errors are split into those of the start-up (content loading) and those of the frames.
//
// Only drawing is thinned out, as in any headless run of the game: a frame is drawn at the first
// frame, when the level is first shown and when the run starts (so the drawing path meets the
// level's content), unless `drawEveryFrame` asks for every one or `drawLevelFrames` for none. Drawing changes nothing the game
// logic reads, and skipping it makes a run several times faster.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/AutoPlay.h"
#include "tools/levelcheck/TempFolder.h"

namespace engine {
class Application;
}  // namespace engine

namespace levelcheck {

struct RunSetup {
  /// The content folder; empty for the one the game was built with.
  std::string contentDir;
  /// The level to play; 0 starts the game on the main menu without an autoplay.
  int level = 0;
  game::AutoPlay::Placement placement = game::AutoPlay::Placement::Solution;
  /// What Placement::Chosen places, asked once the level is loaded.
  std::function<std::vector<game::SolvedEffectorPosition>(const game::Level&)> choose;
  /// Level files put into the slot their Level's id names once the game has started, in place
  /// of what the main scene put there: levels not listed in it yet. Each is a content path, or a
  /// file on disk outside the content (IsFileOnDisk: a player's or the editor's level), which
  /// is read as it is and known by its absolute path.
  std::vector<std::string> levelFiles;
  /// Frames the level may take to load and be placed before Start is pressed.
  int startLimitFrames = 20 * 60;
  /// Frames the run may last after Start before it is given up.
  int runLimitFrames = 30 * 60;
  bool drawEveryFrame = false;
  /// Draw the few frames named above; off for the fairness trials, replays of a level whose
  /// proofs already drew it (drawing is most of a run's cost).
  bool drawLevelFrames = true;
};

enum class RunOutcome {
  /// The ball reached the finish.
  Finished,
  /// The run was stopped (the ball left the view) and the level was rebuilt.
  Stopped,
  /// Still running when the run limit passed.
  TimedOut,
  /// Start was never pressed: the level did not load, or placing did not end in time.
  NeverStarted,
  /// The game could not start.
  BootFailed,
};

struct RunResult {
  RunOutcome outcome = RunOutcome::BootFailed;
  /// The autoplay's JSON line (empty when the game did not start).
  std::string resultLine;
  game::AutoPlay::Tally stars;
  /// The run's length from Start, seconds, as the result line has it.
  float seconds = 0;
  /// Records of the placement that could not be placed.
  int placementFailures = 0;
  /// Error lines logged while the game started (content loading), then during the frames.
  std::vector<std::string> bootErrors;
  std::vector<std::string> runErrors;
  bool finished() const { return outcome == RunOutcome::Finished; }
  bool allStars() const;
};

/// A level file named as a file on disk rather than a content path: an absolute path, or one
/// that starts with "./" or "../" (content paths never do).
bool IsFileOnDisk(const std::string& path);
/// How a file on disk is named in the checker's lines and its template's path: absolute,
/// normalised. A content path is returned as it is.
std::string LevelFileName(const std::string& path);

class GameRun {
 public:
  explicit GameRun(RunSetup setup);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Starts the game and, for a level, attaches the autoplay. False when the game cannot start.
  bool Boot();
  /// One frame of the game loop. False once the game wants to quit.
  bool Tick();
  /// Ticks until the autoplay reports or a limit passes (boots first when needed).
  RunResult Play();

  /// The running game; null before Boot or when it could not start.
  engine::Application* app() const { return app_.get(); }
  /// The autoplay; null before Boot or without a level.
  game::AutoPlay* autoplay() const { return autoplay_; }
  int framesRun() const { return frames_; }
  /// Error lines logged so far: during the start-up, and since.
  std::vector<std::string> BootErrors() const;
  std::vector<std::string> RunErrors() const;

 private:
  void UseLevelFiles() const;
  void ChooseDrawing();
  RunResult Result(RunOutcome outcome) const;

  RunSetup setup_;
  TempFolder dataFolder_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Application> app_;
  game::AutoPlay* autoplay_ = nullptr;
  size_t bootLines_ = 0;
  bool booted_ = false;
  bool levelShown_ = false;
  bool runShown_ = false;
  int frames_ = 0;
};

}  // namespace levelcheck

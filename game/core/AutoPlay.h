#pragma once
// AutoPlay: the `--level N` and `--autoplay` options. It loads level N (or, with --autoplay
// alone, the level QuickPlay picks), and with --autoplay places the level's stored solution
// through the pointer as a player would (SolutionPlacer), presses Start and prints one JSON line
// when the run ends, by the finish or by a stop (the ball left the view):
//   {"level":N,"finished":true,"time":S,"big":[t,n],"normal":[t,n],"secret":[t,n]}
// S is the run's length in seconds, [t,n] the stars taken and in the level. A headless autoplay
// then quits, exit code 0 when finished and 1 otherwise; with --frames K it gives up on frame K
// with "finished":false. A windowed autoplay goes on to the finish screen like a player.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "game/core/SolutionPlacer.h"

namespace engine {
struct CommandLineOptions;
}

namespace game {

class AutoPlay : public engine::Component {
 public:
  WOBBLE_COMPONENT(AutoPlay)

  /// The level to play; 0 picks it as QuickPlay does.
  int level = 0;
  /// Press Start and report the run.
  bool autoplay = false;
  /// Quit once the run is reported.
  bool quitWhenDone = false;
  /// Frame on which to give up (0: never).
  int64_t giveUpFrame = 0;

  /// What is put into the level before Start: the stored solution (--autoplay), the level's
  /// three-star placement, nothing (the level checker's proofs), or what `choose` returns
  /// (the checker's fairness runs).
  enum class Placement { Solution, ThreeStars, Nothing, Chosen };
  Placement placement = Placement::Solution;
  /// Called once the level is loaded, before placing, for Placement::Chosen: it may read the
  /// level as built (its rocks, the bar, the screen).
  std::function<std::vector<SolvedEffectorPosition>(const Level&)> choose;
  /// Place, but never press Start (the level checker's previews show the placement).
  bool holdStart = false;
  /// Print the result line on stdout (the level checker prints its own report instead).
  bool printResult = true;

  /// Adds the runner to the current (main) scene when the options ask for it; null otherwise.
  static AutoPlay* Attach(const engine::CommandLineOptions& options);

  /// Stars taken and in the level, by kind.
  struct Tally {
    int bigTaken = 0, big = 0, normalTaken = 0, normal = 0, secretTaken = 0, secret = 0;
  };
  /// The result line for a run of `level`.
  static std::string ResultLine(int level, bool finished, float seconds, const Tally& stars);

  bool reported() const { return reported_; }
  /// Every record of the placement has been dealt with.
  bool placed() const { return placing_ && placer_.done(); }
  /// Start has been pressed.
  bool started() const { return pressed_; }
  /// The reported run reached the finish.
  bool finished() const { return finished_; }
  /// Stars of the run, as last counted.
  const Tally& tally() const { return tally_; }
  /// The reported result line; empty before the report.
  const std::string& resultLine() const { return resultLine_; }
  /// Records of the placement that could not be placed (each logged).
  int placementFailures() const { return placer_.failures(); }
  /// Reports the run as not finished now (a limit of the caller passed); nothing once reported.
  void GiveUp();

  void Start() override;
  void Update() override;

 private:
  void BeginPlacing();
  void PressStart();
  void Report(bool finished);
  static Tally CountStars();

  int playing_ = 0;
  bool pressed_ = false;
  bool reported_ = false;
  bool finished_ = false;
  bool placing_ = false;
  SolutionPlacer placer_;
  std::string resultLine_;
  Tally tally_;
};

}  // namespace game
